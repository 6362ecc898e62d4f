/*
 * Subscribes to the push service on start and logs what arrives, with the shared template's code
 * compiled here for both behaviours that use it.
 */
#include "services/Messaging_Firebase.h"

#include "platform/device/Quit.h"
#include "platform/engine/LayerLog.h"
#include "services/ggg.h"

namespace {

// The sender comes from outside: control characters would break the log into forged lines.
std::string Printable(const std::string& text) {
    // The cut bounds the log line at 200 bytes. Bytes from 0x80 up pass unchanged, so UTF-8
    // letters survive.
    std::string out = text.substr(0, 200);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

template <class Self>
void PushMessageLog<Self>::Start() {
    engine::Log("Push messaging started");
    push::PushMessaging& service = push::Backend();
    tokens_ = service.OnTokenReceived([this](const std::string& token) { OnTokenReceived(token); });
    messages_ =
        service.OnMessageReceived([this](const push::Message& message) { OnMessageReceived(message); });
}

template <class Self>
void PushMessageLog<Self>::OnTokenReceived(const std::string&) {
    engine::Log("Received Registration Token: ");
}

template <class Self>
void PushMessageLog<Self>::OnMessageReceived(const push::Message& message) {
    engine::Log("Received a new message from: " + Printable(message.from));
}

template <class Self>
void PushMessageLog<Self>::quit() {
    device::RequestQuit();
}

// The template's members are defined only in this source file and the headers declare these
// instantiations extern, so a further behaviour of this kind needs its own line here to link.
template class PushMessageLog<Messaging_Firebase>;
template class PushMessageLog<ggg>;
