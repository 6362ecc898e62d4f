/*
 * Starts a private bus as a child process and answers Notify calls on it from a thread. A
 * SessionBus has to exist before a FakeNotificationDaemon, because its constructor exports the
 * address that sd_bus_open_user then reads, and it should be destroyed after it. Once Serve runs,
 * the connection belongs to that thread until the join; the test's side shares only stop_ and the
 * call list, which mutex_ guards.
 */
#include "BusTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace bustest {

SessionBus::SessionBus() {
    // Copied, because the setenv below may invalidate the pointer; the flag tells an unset
    // variable from an empty one.
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        hadOldAddress_ = true;
        oldAddress_ = old;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Its complaints about limits it may not raise as a plain user are no concern of the test.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "dbus-daemon";
    char session[] = "--session";
    // Without a fork the spawned pid stays the daemon's own, which the destructor signals and
    // waits for.
    char nofork[] = "--nofork";
    char print[] = "--print-address=1";
    char* argv[] = {program, session, nofork, print, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or the read loop below would wait forever on a daemon that
    // exits without printing.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        error_ = std::string("dbus-daemon cannot be started (") + std::strerror(spawned) +
                 "); install the dbus-daemon package";
        return;
    }
    pid_ = child;
    // The daemon prints its address as one line once it listens.
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        address_ += c;
    close(pipeFds[0]);
    if (address_.empty()) {
        error_ = "dbus-daemon gave no address";
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

SessionBus::~SessionBus() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
        }
    }
    if (hadOldAddress_)
        setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

FakeNotificationDaemon::FakeNotificationDaemon() {
    if (sd_bus_open_user(&bus_) < 0) return;
    // sd-bus keeps a pointer to the table, so it must outlive this constructor.
    static sd_bus_vtable table[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationDaemon::OnNotify,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    if (sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/Notifications",
                                 "org.freedesktop.Notifications", table, this) < 0)
        return;
    // Requested after the method is in place, so whoever finds the name can call Notify.
    if (sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0) return;
    ready_ = true;
    thread_ = std::thread([this] { Serve(); });
}

FakeNotificationDaemon::~FakeNotificationDaemon() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    sd_bus_slot_unref(slot_);
    sd_bus_flush_close_unref(bus_);
}

std::vector<NotifyCall> FakeNotificationDaemon::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeNotificationDaemon::Serve() {
    while (!stop_) {
        const int r = sd_bus_process(bus_, nullptr);
        if (r < 0) break;
        // Waits at most 50 ms, so a set stop_ is noticed soon; after a handled message the loop
        // goes on at once, as more may be queued.
        if (r == 0) sd_bus_wait(bus_, 50'000);
    }
}

int FakeNotificationDaemon::OnNotify(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* daemon = static_cast<FakeNotificationDaemon*>(self);
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    std::uint32_t replaces = 0;
    int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    if (r < 0) return r;
    NotifyCall call{app, icon, summary, body};
    if ((r = sd_bus_message_skip(m, "as")) < 0) return r;
    if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
        if (std::strcmp(key, "suppress-sound") == 0) {
            // sd-bus stores a D-Bus boolean as an int; a bool here would be overrun.
            int value = 0;
            if ((r = sd_bus_message_read(m, "v", "b", &value)) < 0) return r;
            call.suppressSound = value;
        } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
            return r;
        }
        // Leaving fails unless the entry was read to its end, which is why other hints are skipped
        // above.
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    sd_bus_message_exit_container(m);
    std::uint32_t id;
    {
        std::lock_guard lock(daemon->mutex_);
        daemon->calls_.push_back(std::move(call));
        // The count after the push, so the first call is answered with id 1.
        id = std::uint32_t(daemon->calls_.size());
    }
    return sd_bus_reply_method_return(m, "u", id);
}

}  // namespace bustest
