#include "platform/sdk/notifications/DbusNotificationService.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "platform/engine/LayerLog.h"

namespace notifications {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// A notification service that does not answer in this time is taken as absent for this call.
constexpr std::uint64_t kCallTimeoutMicroseconds = 3'000'000;

// The body may be read as mark-up by the service: the game's texts are plain, so the few
// mark-up characters are written as entities and show as themselves.
std::string PlainBody(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One Notify call; returns the service's id for it, or an error text.
bool Notify(sd_bus* bus, const std::string& appName, const std::string& appIcon, const Notification& n,
            std::uint32_t& id, std::string& error) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error busError = SD_BUS_ERROR_NULL;
    const std::string body = PlainBody(n.text);
    int r = sd_bus_message_new_method_call(bus, &call, kService, kPath, kService, "Notify");
    if (r >= 0)
        r = sd_bus_message_append(call, "susss", appName.c_str(), 0u, appIcon.c_str(), n.title.c_str(),
                                  body.c_str());
    if (r >= 0) r = sd_bus_message_append(call, "as", 0);
    if (r >= 0) r = sd_bus_message_open_container(call, 'a', "{sv}");
    // Normal urgency; the sound follows the reminder's own choice.
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "urgency", "y", std::uint8_t(1));
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "suppress-sound", "b", int(!n.sound));
    if (r >= 0) r = sd_bus_message_close_container(call);
    if (r >= 0) r = sd_bus_message_append(call, "i", -1);
    if (r < 0) {
        error = std::string("the call could not be built (") + std::strerror(-r) + ")";
        sd_bus_message_unref(call);
        return false;
    }
    r = sd_bus_call(bus, call, kCallTimeoutMicroseconds, &busError, &reply);
    if (r < 0) {
        error = busError.message ? busError.message : std::strerror(-r);
    } else {
        r = sd_bus_message_read(reply, "u", &id);
        if (r < 0) error = "the service's answer has no id";
    }
    sd_bus_error_free(&busError);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return r >= 0;
}

}  // namespace

DbusNotificationService::DbusNotificationService(std::string appName, std::string appIcon)
    : appName_(std::move(appName)), appIcon_(std::move(appIcon)), worker_([this] { Run(); }) {}

DbusNotificationService::~DbusNotificationService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void DbusNotificationService::Show(const Notification& n) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(n);
    }
    wake_.notify_all();
}

void DbusNotificationService::Update() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        if (reports_.empty()) return;
        lines.swap(reports_);
    }
    for (const std::string& line : lines)
        LogLine("%s", line.c_str());
}

int DbusNotificationService::delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

void DbusNotificationService::Run() {
    // The bus belongs to this thread alone: an sd-bus connection is not shared between threads.
    sd_bus* bus = nullptr;
    bool busMissingReported = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        Notification n = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();

        std::string report;
        bool shown = false;
        if (!bus) {
            const int r = sd_bus_open_user(&bus);
            if (r < 0) {
                bus = nullptr;
                if (!busMissingReported)
                    report = std::string("no session bus (") + std::strerror(-r) +
                             "): reminders are kept but cannot be shown on this desktop";
                busMissingReported = true;
            }
        }
        if (bus) {
            std::uint32_t id = 0;
            std::string error;
            shown = Notify(bus, appName_, appIcon_, n, id, error);
            if (shown) {
                report = "reminder " + std::to_string(n.id) + " shown (" + std::to_string(id) + ")";
            } else {
                report = "reminder " + std::to_string(n.id) + " could not be shown: " + error +
                         " (is a notification daemon running?)";
                // A bus that went away is opened again for the next one.
                bus = sd_bus_flush_close_unref(bus);
            }
        }

        lock.lock();
        if (shown) ++delivered_;
        if (!report.empty()) reports_.push_back(std::move(report));
    }
    lock.unlock();
    sd_bus_flush_close_unref(bus);
}

}  // namespace notifications
