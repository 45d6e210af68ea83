#pragma once

#include "platform/ui/ViewController.h"

#include <nlohmann/json.hpp>

// Screens that the routing and the sign-in already open but whose own work is not built yet. Each
// stands in, with its final class name, until its screen replaces it: an empty view under the
// title that the opener gives it.

class BabyListViewController : public ui::ViewController {};
// The class schedule, opened from the school guardian.
class SchoolListViewController : public ui::ViewController {};
// The school and home place pickers, opened by the class schedule and the home area.
class ScoolMapViewController : public ui::ViewController {};
class HomeViewController : public ui::ViewController {};
// The geofence editor, opened from the geofence list: for a new fence, or with the fence to edit.
class ElectronicMapViewController : public ui::ViewController {
public:
    void setDic(const nlohmann::json& record) { dic_ = record; }
    const nlohmann::json& dic() const { return dic_; }

private:
    nlohmann::json dic_;
};
