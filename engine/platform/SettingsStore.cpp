#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine
{

namespace
{
struct Store
{
    std::optional<std::map<std::string, int>> values;
    std::string loadedFrom;
};

Store& TheStore()
{
    static Store store;
    return store;
}

std::map<std::string, int> ReadStore(const std::string& _path)
{
    std::map<std::string, int> values;
    const std::optional<std::string> text = ReadFileText(_path, 1u << 20);
    if (!text)
    {
        return values;
    }
    return SettingsStore::ParseValues(*text, _path);
}
} // namespace

std::map<std::string, int> SettingsStore::ParseValues(const std::string& _text, const std::string& _path)
{
    std::map<std::string, int> values;
    const nlohmann::json document = nlohmann::json::parse(_text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Debug::LogWarning("settings file " + _path + " is damaged; using defaults");
        return values;
    }
    for (const auto& [key, value] : document.items())
    {
        if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
            value.get<long long>() <= std::numeric_limits<int>::max())
        {
            values[key] = value.get<int>();
        }
        else
        {
            Debug::LogWarning("settings file " + _path + ": ignoring the value of '" + key + "'");
        }
    }
    return values;
}

std::string SettingsStore::FilePath()
{
    return (std::filesystem::path(Application::persistentDataPath()) / "settings.json").string();
}

std::map<std::string, int>& SettingsStore::Values()
{
    Store& store = TheStore();
    const std::string path = FilePath();
    if (!store.values || store.loadedFrom != path)
    {
        store.values = ReadStore(path);
        store.loadedFrom = path;
    }
    return *store.values;
}

int SettingsStore::GetInt(const std::string& _key, int _default)
{
    const auto& values = Values();
    const auto it = values.find(_key);
    return it == values.end() ? _default : it->second;
}

void SettingsStore::SetInt(const std::string& _key, int _value)
{
    Values()[_key] = _value;
}

bool SettingsStore::HasKey(const std::string& _key)
{
    return Values().count(_key) > 0;
}

void SettingsStore::DeleteKey(const std::string& _key)
{
    Values().erase(_key);
}

void SettingsStore::DeleteAll()
{
    Values().clear();
}

bool SettingsStore::Save()
{
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : Values())
    {
        document[key] = value;
    }
    const FileResult result = WriteFileAtomically(
        FilePath(), document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (!result.ok)
    {
        Debug::LogError("cannot save the settings: " + result.error);
    }
    return result.ok;
}

void SettingsStore::Reload()
{
    TheStore().values.reset();
}

} // namespace engine
