#include "location/WatchAnnotationView.h"
