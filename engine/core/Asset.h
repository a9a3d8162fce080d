#pragma once
#include <string>

// Base of everything scene data names by asset name (sprites, clips, meshes,
// templates). Assets are shared and outlive any one scene, so fields hold them
// as std::shared_ptr and never dangle.
class Asset
{
public:
    explicit Asset(std::string name) : name(std::move(name)) {}
    virtual ~Asset() = default;

    const std::string& Name() const { return name; }

private:
    std::string name;
};
