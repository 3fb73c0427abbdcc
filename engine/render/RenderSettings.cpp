/*
 * Keeps the one set in a function-local static, so references from current() stay valid across
 * Reset().
 */
#include "engine/render/RenderSettings.h"

namespace engine
{

namespace
{
RenderSettingsData& Storage()
{
    static RenderSettingsData data;
    return data;
}
} // namespace

RenderSettingsData& RenderSettings::current()
{
    return Storage();
}

void RenderSettings::Reset()
{
    Storage() = RenderSettingsData{};
}

} // namespace engine
