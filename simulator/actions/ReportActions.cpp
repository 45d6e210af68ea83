#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/Replies.h"

namespace simulator {

// "ExceptionError": keeps the report; the application neither waits for nor reads the reply.
void addReportActions(ActionRegistry& registry) {
    registry.add({"ExceptionError", {{"error"}}, false, [](const ServiceCall& call, SimulatorStore& store) {
                      store.addExceptionReport(call.value("error"));
                      return reply(1);
                  }});
}

} // namespace simulator
