#pragma once

#include "platform/ui/ViewController.h"

// Screens that the routing and the sign-in already open but whose own work is not built yet. Each
// stands in, with its final class name, until its screen replaces it: an empty view under the
// title that the opener gives it.

class BabyListViewController : public ui::ViewController {};
