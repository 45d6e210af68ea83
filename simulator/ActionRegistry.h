#pragma once

#include "simulator/ServiceCall.h"
#include "simulator/SimulatorStore.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace simulator {

// What the service does for one action: the parameter forms it accepts (keys in order; a request
// matching none is refused as the real peer would not read it), whether it needs a signed-in account
// ("loginId" of an account whose session is valid, else the reply is Code 0), and the handler that
// answers the reply object, which becomes the result text.
struct ActionDefinition {
    using Handler = std::function<nlohmann::json(const ServiceCall& call, SimulatorStore& store)>;

    std::string action;
    std::vector<std::vector<std::string>> forms;
    bool needsSession = true;
    Handler handler;
};

// The actions the simulated service knows, by name. Each family of actions adds its own
// (actions/ActionFamilies.h). One action may be defined by several families, each with forms of
// its own ("UpdateDeviceSet" of the settings and of the health screens); a definition replaces the
// earlier ones that share a form with it.
class ActionRegistry {
public:
    void add(ActionDefinition definition);
    bool knows(const std::string& action) const;
    // The definition whose forms the call matches, or none.
    const ActionDefinition* find(const std::string& action, const ServiceCall& call) const;
    std::vector<std::string> actions() const;

    // The form check: the call's keys equal one of the forms.
    static bool matchesForm(const ActionDefinition& definition, const ServiceCall& call);

private:
    std::map<std::string, std::vector<ActionDefinition>> definitions_;
};

} // namespace simulator
