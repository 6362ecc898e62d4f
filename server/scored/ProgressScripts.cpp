/*
 * Answers the two requests by which a game saves its progress and gets it back with a recovery
 * code. Handle first charges the client's allowance of codes, then passes the request on by its
 * path. Both ways check the fields, reduce the normalized code to its hash and ask the store,
 * which decides on versions and links. Malformed fields mostly get an HTTP error, while the
 * store's decisions go out as words in the body under the status already set.
 */
#include "scored/ProgressScripts.h"

#include <openssl/evp.h>

#include <algorithm>

#include "progress/ProgressRecord.h"
#include "scored/Log.h"

namespace scored {

namespace {

constexpr std::size_t kMaxIdUser = 128;

// The cast matters: where char is signed, the bytes of a UTF-8 letter beyond ASCII are negative
// and would pass for control characters below 0x20.
bool IsDeviceId(std::string_view id) {
    return !id.empty() && id != "Null" && id.size() <= kMaxIdUser && IsValidUtf8(id) &&
           std::none_of(id.begin(), id.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The client sees the bare word "Error"; the reason goes to the log note alone.
void Refuse(int status, HttpResponse& r, std::string note) {
    r.status = status;
    r.body = "Error";
    r.logNote = std::move(note);
}

}  // namespace

// Two lowercase digits for each byte, so 0xAF gives "af" and the 32-byte digest 64 characters.
// Write and Recover both hash the normalized code; if one hashed it as typed, they would look for
// different accounts.
std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

ProgressScripts::ProgressScripts(ProgressStore& store, ProgressSettings settings)
    : store_(store), codes_(settings.codeRate, settings.codeBurst) {}

// To be asked before Handle, which treats every path but the first as a recovery.
bool ProgressScripts::Serves(std::string_view path) {
    return path == "/ProgressKV.php" || path == "/ProgressRecoverKV.php";
}

void ProgressScripts::Handle(const HttpRequest& request, const Form& form, std::int64_t unixSeconds,
                             std::int64_t nowMs, HttpResponse& response) {
    // Every request names a code; a guesser gets a few a minute.
    if (!codes_.Allow(request.client.Key(), nowMs)) {
        Refuse(429, response, "progress: too many codes tried");
        response.headers.emplace_back("Retry-After", "20");
        return;
    }
    if (request.path == "/ProgressKV.php")
        Write(request, form, unixSeconds, response);
    else
        Recover(request, form, unixSeconds, response);
}

void ProgressScripts::Write(const HttpRequest&, const Form& form, std::int64_t unixSeconds,
                            HttpResponse& response) {
    const auto table = TableField(form);
    const std::string_view idUser = TrimField(form.Get("idUser"));
    const auto code = progress::NormalizeCode(form.Get("code"));
    // The -1 handed over here is a version that the check below turns away; 0 is allowed and
    // stands for a first write.
    const auto version = IntField(form, "version", -1);
    if (!table) return Refuse(400, response, "progress: bad table");
    if (!IsDeviceId(idUser)) return Refuse(400, response, "progress: bad idUser");
    // Made once the id has passed its check, so that later notes can name the device without
    // showing its id.
    const std::string tag = "device " + DeviceTag(idUser);
    if (!code) return Refuse(400, response, tag + " progress: not a recovery code");
    if (!version || *version < 0) return Refuse(400, response, tag + " progress: bad version");
    std::string why;
    const auto record = progress::Parse(form.Get("record"), &why);
    if (!record) return Refuse(400, response, tag + " progress: " + why);

    ProgressWrite w;
    w.table = *table;
    w.idUser = std::string(idUser);
    w.codeHash = Sha256Hex(*code);
    w.baseVersion = *version;
    // The record is written out again from its parsed form, not stored as sent. The store compares
    // records as text, so the same progress spelled differently would otherwise look like a
    // change.
    w.record = progress::ToText(*record);
    w.time = unixSeconds;
    const ProgressOutcome out = store_.Write(w);
    switch (out.result) {
        case ProgressResult::done:
            response.body = "Done " + std::to_string(out.version);
            response.logNote = tag + " progress version " + std::to_string(out.version);
            return;
        case ProgressResult::conflict:
            // The version stands on the first line and the stored record follows, "Conflict 5" and
            // then the record, so the game has what it is behind on without asking again.
            response.body = "Conflict " + std::to_string(out.version) + "\n" + out.record;
            response.logNote = tag + " progress behind version " + std::to_string(out.version);
            return;
        case ProgressResult::unknownCode:
        case ProgressResult::notLinked:
            // An answer of the protocol, not an HTTP failure: the game reads the body of a 200 only.
            response.body = "Refused";
            response.logNote = tag + " progress refused: the code is not this device's";
            return;
    }
}

void ProgressScripts::Recover(const HttpRequest&, const Form& form, std::int64_t unixSeconds,
                              HttpResponse& response) {
    const auto table = TableField(form);
    const std::string_view idUser = TrimField(form.Get("idUser"));
    const auto code = progress::NormalizeCode(form.Get("code"));
    if (!table) return Refuse(400, response, "progress: bad table");
    if (!IsDeviceId(idUser)) return Refuse(400, response, "progress: bad idUser");
    const std::string tag = "device " + DeviceTag(idUser);
    // Unlike in Write, a malformed code is no HTTP error: the player gets the same "Unknown" as
    // for a code that no account has, and only the log tells them apart.
    if (!code) {
        response.body = "Unknown";
        response.logNote = tag + " recovery: not a code";
        return;
    }
    // Not a mere read: on success the store also links this device to the account, so its later
    // writes with the code are accepted.
    const auto copy = store_.Recover(*table, std::string(idUser), Sha256Hex(*code), unixSeconds);
    if (!copy) {
        response.body = "Unknown";
        response.logNote = tag + " recovery: no such code";
        return;
    }
    response.body = "Record " + std::to_string(copy->version) + "\n" + copy->record;
    response.logNote = tag + " recovered progress version " + std::to_string(copy->version);
}

}  // namespace scored
