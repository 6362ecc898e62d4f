#include "race/NetworkMagnager.h"

void NetworkMagnager::CancelRoom() {}
