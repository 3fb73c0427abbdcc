#pragma once

// The one remotely configured value, "mediation" (0 = the unit-id ad network, anything else the
// object network): sets its default, fetches and activates the remote values, and hands the
// value to the mediation manager. Two failed fetches select the unit-id network. Every
// completion runs on the main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace jetwash
{

class Remoteconfig : public engine::Behaviour
{
public:
    static engine::Handle<Remoteconfig> instance;

    void Awake() override;

    void InitializeRemoteConfig();
    void FetchDataAsync();
    void OnDataFetched();

    bool secondFetchStarted() const { return fetchData; }

private:
    void FetchComplete(bool _completed);

    bool fetchData = false;
};

} // namespace jetwash
