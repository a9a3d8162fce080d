#pragma once
#include "engine/core/GameObject.h"

#include <string>

// The consent popup in front of the ad service: shown at every start of its
// scene until the player agrees once with "Ok"; from then on it stays hidden and
// the service is started straight away.
class UserConsent final : public Component
{
public:
    static void Bind(Binder<UserConsent>& b);

    static constexpr const char* kKey = "UserConsent"; // 0 not yet, anything else agreed

    void Ok();
    void PrivacyPolicy();

protected:
    void OnEnable() override;

private:
    // A setting: the page the privacy-policy button opens, a web address or the
    // name of one of the game's own pages in assets/docs. Ours by default.
    std::string policy = "privacy.html";
};
