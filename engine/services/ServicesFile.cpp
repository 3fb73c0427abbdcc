/*
 * Turns JSON text or a JSON file into a ServicesFile, which holds the services configuration and a
 * separate map of keys. Reading starts from a default configuration and overwrites just the
 * settings the JSON names. One JsonReader is passed through the section readers and records
 * failures, so they return nothing and the outcome is checked once at the end. Validate then
 * judges the merged configuration, and the caller gets either the file or an error text.
 */
#include "engine/services/ServicesFile.h"

#include "engine/json/JsonReader.h"
#include "engine/services/ServicesFileError.h"

#include <limits>

namespace engine::services
{

namespace
{
// Texts are shown (the consent dialog) or logged: a runaway one is refused.
constexpr JsonReader::TextLimit kShortText{256, 3};
constexpr JsonReader::TextLimit kConsentBody{1200, 12};

// Reads the optional fields of one object into values that already hold their defaults. The
// ranges of the settings are Validate's; this checks what a value must be to be read at all.
class Fields
{
public:
    Fields(JsonReader& _reader, const JsonNode& _object, std::string _path)
        : reader(_reader), object(_object), path(std::move(_path))
    {
    }

    // The kind is tested before the member lookup, so a node that is not an object simply has no
    // fields. When this is false, the field readers leave the caller's value alone, which is how
    // defaults survive.
    bool Has(const char* _key) const { return object.kind == JsonNode::Kind::Object && object.Member(_key); }
    void Number(const char* _key, double& _value)
    {
        if (Has(_key))
        {
            // The limit is the largest double, so it rules out no finite number; the setting's
            // real range is checked later.
            _value = reader.Number(object, path, _key, std::numeric_limits<double>::max());
        }
    }
    // A number the setting's use bounds beyond what Validate checks.
    void Number(const char* _key, double& _value, double _min, double _max, const char* _range)
    {
        Number(_key, _value);
        // Judges only a number that came from the file and was read without failure. A default is
        // not tested here, and an earlier failure is not followed by a second one about the same
        // field.
        if (Has(_key) && !reader.failed() && (_value < _min || _value > _max))
        {
            reader.Fail(*object.Member(_key), PathOf(_key), std::string("expected a number from ") + _range);
        }
    }
    // A whole number of at least _min that a 64-bit integer holds.
    void Int64(const char* _key, std::int64_t& _value, std::int64_t _min, const char* _expected)
    {
        const JsonNode* value = Has(_key) ? object.Member(_key) : nullptr;
        if (!value || reader.failed())
        {
            return;
        }
        // Insists on the Integer kind, so a value parsed as Number is refused, not rounded. On
        // refusal _value keeps what it held.
        if (value->kind != JsonNode::Kind::Integer || value->integer < _min)
        {
            reader.Fail(*value, PathOf(_key), _expected);
            return;
        }
        _value = value->integer;
    }
    void Int(const char* _key, int& _value, int _min, int _max)
    {
        // Hands over the current value as the last argument, in place of the Has test the other
        // readers make.
        _value = reader.IntOr(object, path, _key, _min, _max, _value);
    }
    void Bool(const char* _key, bool& _value)
    {
        if (Has(_key))
        {
            _value = reader.Bool(object, path, _key);
        }
    }
    void Text(const char* _key, std::string& _value, JsonReader::TextLimit _limit = kShortText)
    {
        if (Has(_key))
        {
            _value = reader.Text(object, path, _key, _limit);
        }
    }
    template <class E> void Choice(const char* _key, E& _value, const std::vector<std::string>& _names)
    {
        if (Has(_key))
        {
            // The position in _names is cast straight to the enum, so the names must stand in
            // enumerator order, counting from 0. For the consent answer, "accept" is at position 1
            // and becomes ConsentAnswer::Accept.
            _value = static_cast<E>(reader.Choice(object, path, _key, _names));
        }
    }
    const JsonNode* Child(const char* _key, std::initializer_list<std::string_view> _fields)
    {
        if (!Has(_key))
        {
            return nullptr;
        }
        // Null stands both for an absent child and for one the reader refused. Callers treat the
        // two alike and keep their defaults; reader.failed() tells them apart at the end. The key
        // list should be extended together with the reads that follow it.
        const JsonNode* child = object.Member(_key);
        return reader.Object(*child, JsonReader::Join(path, _key), _fields) ? child : nullptr;
    }
    std::string PathOf(const char* _key) const { return JsonReader::Join(path, _key); }

private:
    // Both are held by reference, so a Fields must not outlive the reader or the parsed tree.
    JsonReader& reader;
    const JsonNode& object;
    std::string path;
};

// Gives none when the object is absent or refused. Within it, code may be left out and stays 0,
// whereas message is read without a Has test, so the reader decides what its absence means.
std::optional<InjectedError> ReadError(JsonReader& _reader, Fields& _parent, const char* _key)
{
    const JsonNode* node = _parent.Child(_key, {"code", "message"});
    if (!node)
    {
        return std::nullopt;
    }
    InjectedError error;
    Fields fields(_reader, *node, _parent.PathOf(_key));
    fields.Int("code", error.code, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    error.message = _reader.Text(*node, _parent.PathOf(_key), "message", kShortText);
    return error;
}

void ReadConsent(JsonReader& _reader, Fields& _root, ConsentConfig& _consent)
{
    const JsonNode* node =
        _root.Child("consent", {"required", "answer", "answerDelay", "updateDelay", "privacyOptionsRequired",
                                "updateError", "formError", "title", "body"});
    if (!node)
    {
        return;
    }
    // The path is what error messages show. Each nested reader extends its parent's, so a bad code
    // inside updateError is reported under consent, then updateError, then code.
    Fields fields(_reader, *node, "consent");
    fields.Bool("required", _consent.required);
    fields.Choice("answer", _consent.answer, {"ask", "accept", "decline"});
    fields.Number("answerDelay", _consent.answerDelay);
    fields.Number("updateDelay", _consent.updateDelay);
    fields.Bool("privacyOptionsRequired", _consent.privacyOptionsRequired);
    // Assigned only when an error was read, so an absent field keeps what the configuration
    // already holds.
    if (auto error = ReadError(_reader, fields, "updateError"))
    {
        _consent.updateError = error;
    }
    if (auto error = ReadError(_reader, fields, "formError"))
    {
        _consent.formError = error;
    }
    fields.Text("title", _consent.title);
    fields.Text("body", _consent.body, kConsentBody);
}

// Serves all three ad kinds of a network; the parent Fields supplies the path that tells them
// apart in messages.
void ReadKind(JsonReader& _reader, Fields& _network, const char* _key, AdKindConfig& _kind)
{
    const JsonNode* node =
        _network.Child(_key, {"fillRate", "loadDelay", "failureCode", "failureMessage", "showFailureRate"});
    if (!node)
    {
        return;
    }
    Fields fields(_reader, *node, _network.PathOf(_key));
    fields.Number("fillRate", _kind.fillRate);
    fields.Number("loadDelay", _kind.loadDelay);
    fields.Int("failureCode", _kind.failureCode, std::numeric_limits<int>::min(),
               std::numeric_limits<int>::max());
    fields.Text("failureMessage", _kind.failureMessage);
    fields.Number("showFailureRate", _kind.showFailureRate);
}

// Serves both networks. Each arrives with its own defaults, so a field left out falls back to that
// network's value and not to a common one.
void ReadNetwork(JsonReader& _reader, Fields& _networks, const char* _key, AdNetworkConfig& _network)
{
    const JsonNode* node =
        _networks.Child(_key, {"name", "initDelay", "interstitial", "rewarded", "banner",
                               "interstitialCountdown", "rewardedLength", "rewardType", "rewardAmount",
                               "currency", "paidValue", "expectedSdkKey", "validUnitIds"});
    if (!node)
    {
        return;
    }
    Fields fields(_reader, *node, _networks.PathOf(_key));
    fields.Text("name", _network.name);
    fields.Number("initDelay", _network.initDelay);
    ReadKind(_reader, fields, "interstitial", _network.interstitial);
    ReadKind(_reader, fields, "rewarded", _network.rewarded);
    ReadKind(_reader, fields, "banner", _network.banner);
    fields.Number("interstitialCountdown", _network.interstitialCountdown);
    fields.Number("rewardedLength", _network.rewardedLength);
    fields.Text("rewardType", _network.rewardType);
    // Bounded while reading: -1 is refused here with the last argument as the end of the message.
    fields.Number("rewardAmount", _network.rewardAmount, 0.0, 1e9, "0 to 1000000000");
    fields.Text("currency", _network.currency);
    // The minimum is the lowest 64-bit value, so only the kind can be refused and negative amounts
    // pass this step.
    fields.Int64("paidValue", _network.paidValue, std::numeric_limits<std::int64_t>::min(),
                 "expected an integer");
    fields.Text("expectedSdkKey", _network.expectedSdkKey);
    if (fields.Has("validUnitIds"))
    {
        const std::string path = fields.PathOf("validUnitIds");
        // The file's list replaces the default one instead of adding to it. An empty list
        // therefore ends up empty, which the configuration takes as serving every non-empty id.
        _network.validUnitIds.clear();
        for (const JsonNode& id : _reader.Array(*node, _networks.PathOf(_key), "validUnitIds", 0, 64))
        {
            // Stops at the first entry that is not a string. Ids already added do no harm, because
            // a recorded failure discards the whole configuration.
            if (id.kind != JsonNode::Kind::String)
            {
                _reader.Fail(id, path, "expected a list of strings");
                break;
            }
            _network.validUnitIds.push_back(id.text);
        }
    }
}

// Keeps the JSON type, because WholeNumber treats each one differently. An integer 5 and the
// string "5" both read as 5 later, while null, a boolean or a list makes the reader fall back to
// the key's default.
RemoteValue ToRemoteValue(const JsonNode& _value)
{
    switch (_value.kind)
    {
    case JsonNode::Kind::Null:
        return std::monostate{};
    case JsonNode::Kind::Bool:
        return _value.boolean;
    case JsonNode::Kind::Integer:
        return _value.integer;
    case JsonNode::Kind::Number:
        return _value.number;
    case JsonNode::Kind::String:
        return _value.text;
    default:
        return WriteJson(_value); // lists and objects arrive as their text, as the service sends them
    }
}

void ReadAnalytics(JsonReader& _reader, Fields& _root, AnalyticsConfig& _analytics)
{
    const JsonNode* node =
        _root.Child("analytics", {"dependencyStatus", "checkDelay", "remoteValues", "fetchDelay",
                                  "failingFetches", "activationDelay", "setDefaultsDelay"});
    if (!node)
    {
        return;
    }
    Fields fields(_reader, *node, "analytics");
    // These eight names follow DependencyStatus from 0 to 7; "unavailableInvalid" is at position
    // 2. A new status needs its name at the matching position.
    fields.Choice("dependencyStatus", _analytics.dependencyStatus,
                  {"available", "unavailableDisabled", "unavailableInvalid", "unavailableMissing",
                   "unavailablePermission", "unavailableUpdateRequired", "unavailableUpdating",
                   "unavailableOther"});
    fields.Number("checkDelay", _analytics.checkDelay);
    // Looked up directly and not through Child, which wants a fixed list of field names; the keys
    // in here are free.
    if (const JsonNode* values = node->Member("remoteValues"))
    {
        if (values->kind != JsonNode::Kind::Object)
        {
            _reader.Fail(*values, "analytics.remoteValues", "expected an object of key: value");
        }
        else
        {
            for (const JsonMember& member : values->members)
            {
                _analytics.remoteValues[member.key] = ToRemoteValue(member.value);
            }
        }
    }
    fields.Number("fetchDelay", _analytics.fetchDelay);
    fields.Int("failingFetches", _analytics.failingFetches, 0, 1000);
    fields.Number("activationDelay", _analytics.activationDelay);
    fields.Number("setDefaultsDelay", _analytics.setDefaultsDelay);
}

// Takes the root node itself, since setting names are free and only the values' kind is checked.
// The keys go into their own map beside the configuration, so Validate does not see them.
void ReadKeys(JsonReader& _reader, const JsonNode& _root, std::map<std::string, std::string>& _keys)
{
    const JsonNode* node = _root.Member("keys");
    if (!node)
    {
        return;
    }
    if (node->kind != JsonNode::Kind::Object)
    {
        _reader.Fail(*node, "keys", "expected an object of setting name: value");
        return;
    }
    for (const JsonMember& member : node->members)
    {
        if (member.value.kind != JsonNode::Kind::String)
        {
            _reader.Fail(member.value, "keys." + member.key, "expected a string");
            return;
        }
        _keys[member.key] = member.value.text;
    }
}
// Shared by both entry points. The result holds either a file or an error text, never a partly
// read file.
LoadedServicesFile ReadServicesFile(const ParsedJson& _parsed, const std::string& _fileName)
{
    const ParsedJson& parsed = _parsed;
    // Without a root there is nothing to read, and the parser's own error is passed on.
    if (!parsed.root)
    {
        return {std::nullopt, parsed.error};
    }
    const JsonNode& root = *parsed.root;
    JsonReader reader(_fileName);
    ServicesFile file;
    if (reader.Object(root, "",
                      {"seed", "consent", "networks", "analytics", "attribution", "duckedVolume", "keys"}))
    {
        Fields fields(reader, root, "");
        // The seed passes through a signed integer because Int64 reads one, so a file can give 0
        // to 2^63 - 1. A negative seed is refused before the cast back, which would turn -1 into
        // the largest unsigned value.
        std::int64_t seed = static_cast<std::int64_t>(file.config.seed);
        fields.Int64("seed", seed, 0, "expected an integer of at least 0");
        file.config.seed = static_cast<std::uint64_t>(seed);
        ReadConsent(reader, fields, file.config.consent);
        if (const JsonNode* networks = fields.Child("networks", {"admob", "max"}))
        {
            Fields networkFields(reader, *networks, "networks");
            ReadNetwork(reader, networkFields, "admob", file.config.objectAds);
            ReadNetwork(reader, networkFields, "max", file.config.unitAds);
        }
        ReadAnalytics(reader, fields, file.config.analytics);
        if (const JsonNode* attribution = fields.Child("attribution", {"expectedApiKey"}))
        {
            Fields attributionFields(reader, *attribution, "attribution");
            attributionFields.Text("expectedApiKey", file.config.attribution.expectedApiKey);
        }
        // Number fills a double, so the float takes a detour. A default that is not overwritten
        // comes back unchanged, since each float is exact as a double.
        double ducked = file.config.duckedVolume;
        fields.Number("duckedVolume", ducked);
        file.config.duckedVolume = static_cast<float>(ducked);
        ReadKeys(reader, root, file.keys);
    }
    // Checked before Validate, so that a configuration whose reading broke off is not judged and
    // the reader's message is the one returned.
    if (reader.failed())
    {
        return {std::nullopt, reader.error()};
    }
    // Runs on defaults and file values together. Its text names a setting by its place in
    // ServicesConfig, where the networks are objectAds and unitAds, so the root and file name go
    // along to build the final message.
    if (auto bad = Validate(file.config))
    {
        return {std::nullopt, ServicesFileError(*bad, root, _fileName)};
    }
    return {std::move(file), {}};
}

} // namespace

LoadedServicesFile ParseServicesFile(const std::string& _text, const std::string& _fileName)
{
    // The name given here only labels errors; no file is opened under it in this function.
    return ReadServicesFile(ParseJson(_text, _fileName), _fileName);
}

LoadedServicesFile LoadServicesFile(const std::filesystem::path& _path)
{
    return ReadServicesFile(ParseJsonFile(_path), _path.string());
}

} // namespace engine::services
