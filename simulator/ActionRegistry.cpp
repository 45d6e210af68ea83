#include "simulator/ActionRegistry.h"

#include <algorithm>

namespace simulator {

void ActionRegistry::add(ActionDefinition definition) {
    std::string name = definition.action;
    definitions_.insert_or_assign(std::move(name), std::move(definition));
}

const ActionDefinition* ActionRegistry::find(const std::string& action) const {
    const auto found = definitions_.find(action);
    return found == definitions_.end() ? nullptr : &found->second;
}

std::vector<std::string> ActionRegistry::actions() const {
    std::vector<std::string> names;
    for (const auto& [name, definition] : definitions_)
        names.push_back(name);
    return names;
}

bool ActionRegistry::matchesForm(const ActionDefinition& definition, const ServiceCall& call) {
    const std::vector<std::string> keys = call.keys();
    return std::find(definition.forms.begin(), definition.forms.end(), keys) != definition.forms.end();
}

} // namespace simulator
