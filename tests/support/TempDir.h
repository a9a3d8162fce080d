/*
 * Gives a test its own randomly named folder under the system's temporary directory and deletes it
 * with everything inside when the object goes.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A fresh folder for one test, removed afterwards.
struct TempDir
{
    std::filesystem::path path;

    TempDir()
    {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() /
               ("roadcrew-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The error code form does not throw on a failed removal; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::string Read(const std::string& relative) const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};
