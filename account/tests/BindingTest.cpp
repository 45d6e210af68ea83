#include "account/tests/BindingTest.h"

std::vector<std::string> BindingTest::actionsReceived() const {
    std::vector<std::string> actions;
    for (const auto& request : service.requests())
        actions.push_back(request.action);
    return actions;
}

std::vector<std::pair<std::string, std::string>> BindingTest::lastParameters(const std::string& action) const {
    const auto request = lastRequest(action);
    return request ? request->parameters : std::vector<std::pair<std::string, std::string>>{};
}
