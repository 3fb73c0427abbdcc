#pragma once

// The stand-ins' settings as a tester writes them (services.json): how consent, each ad
// network, analytics with its remote values and attribution behave, the seed of every random
// outcome, and the keys and ad unit ids the game hands its SDKs, by setting name. Every field
// is optional and falls back to the defaults of ServicesConfig. A mistake is refused with one
// message naming the file, the line and the field as the file spells it ("file:line: field:
// what is wrong"); the ranges are ServicesConfig's Validate, told in the file's terms.
// Keys are secrets: nothing here logs or prints a key's value.

#include "engine/services/ServicesConfig.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine::services
{

struct ServicesFile
{
    ServicesConfig config;
    std::map<std::string, std::string> keys; // setting name -> value
};

struct LoadedServicesFile
{
    std::optional<ServicesFile> file;
    std::string error; // "file:line: field: what", when file is empty
};

LoadedServicesFile ParseServicesFile(const std::string& _text, const std::string& _fileName);
LoadedServicesFile LoadServicesFile(const std::filesystem::path& _path);

} // namespace engine::services
