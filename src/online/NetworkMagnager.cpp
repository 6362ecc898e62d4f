/*
 * Gives CancelRoom an empty body, so calling it changes nothing.
 */
#include "online/NetworkMagnager.h"

void NetworkMagnager::CancelRoom() {}
