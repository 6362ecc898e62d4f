#include "social/FacebookController.h"

void FacebookController::FBlogin() {}
