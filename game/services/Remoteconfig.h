#pragma once

// The one remotely configured value, "mediation" (0 = the unit-id ad network, anything else the
// object network): sets its default, fetches and activates the remote values, and hands the
// value on through selectMediation, which whoever builds the ads points at the mediation
// manager. Two failed fetches select the unit-id network. Every completion runs on the main
// thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <functional>

namespace jetwash
{

class Remoteconfig : public engine::Behaviour
{
public:
    static engine::Handle<Remoteconfig> instance;

    // Receives the network to use, as the mediation value's low 32 bits; unset, nothing is chosen.
    std::function<void(int _mediation)> selectMediation;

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
