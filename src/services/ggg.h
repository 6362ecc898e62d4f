// The second push-message logger, the same as Messaging_Firebase.
#pragma once

#include "services/Messaging_Firebase.h"

class ggg final : public PushMessageLog<ggg> {
public:
    void quit() { PushMessageLog::quit(); }  // the button's call by name

    KD_CALLABLE_TABLE(ggg) { KD_BIND(quit); }
};

extern template class PushMessageLog<ggg>;
