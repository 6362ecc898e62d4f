/*
 * FBlogin has an empty body, so calling it changes nothing.
 */
#include "online/FacebookController.h"

void FacebookController::FBlogin() {}
