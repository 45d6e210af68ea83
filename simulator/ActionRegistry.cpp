/*
 * Keeps, per action name, a list of definitions and picks the one whose forms equal a call's keys.
 * Because add first drops earlier definitions sharing a form with the new one, no form belongs to
 * two definitions of a name, so the first match find returns is the only one.
 */
#include "simulator/ActionRegistry.h"

#include <algorithm>

namespace simulator {

void ActionRegistry::add(ActionDefinition definition) {
    std::vector<ActionDefinition>& known = definitions_[definition.action];
    // An earlier definition is dropped whole if any one of its forms appears among the new one's:
    // earlier forms {[a,b],[c]} and new {[c]} lose [a,b] too.
    std::erase_if(known, [&definition](const ActionDefinition& earlier) {
        return std::any_of(earlier.forms.begin(), earlier.forms.end(), [&definition](const auto& form) {
            return std::find(definition.forms.begin(), definition.forms.end(), form) != definition.forms.end();
        });
    });
    known.push_back(std::move(definition));
}

bool ActionRegistry::knows(const std::string& action) const { return definitions_.contains(action); }

const ActionDefinition* ActionRegistry::find(const std::string& action, const ServiceCall& call) const {
    const auto found = definitions_.find(action);
    if (found == definitions_.end())
        return nullptr;
    for (const ActionDefinition& definition : found->second) {
        if (matchesForm(definition, call))
            return &definition;
    }
    return nullptr;
}

std::vector<std::string> ActionRegistry::actions() const {
    std::vector<std::string> names;
    for (const auto& [name, definition] : definitions_)
        names.push_back(name);
    return names;
}

bool ActionRegistry::matchesForm(const ActionDefinition& definition, const ServiceCall& call) {
    // Whole vectors are compared, so the keys must match a form in number and in order.
    const std::vector<std::string> keys = call.keys();
    return std::find(definition.forms.begin(), definition.forms.end(), keys) != definition.forms.end();
}

} // namespace simulator
