/*
 * Answers the game's requests: Handle maps the path to a script, passes the request through the
 * shared checks, then calls the method that fills the response. Lists are served from the cache or
 * else read from the store, while proofs go to a queue and are not judged here. With a server
 * attached, a score post is answered later: the store calls back, and a task on the event loop
 * drops the moved lists and finishes the request. Attach, UseProofs and UseProgress set plain
 * pointers without a lock, so call them before requests come in. The cache belongs to the event
 * loop, and postsMutex_ guards only the count of posts still out.
 */
#include "scored/ScoreService.h"

#include <algorithm>
#include <chrono>

#include "scored/Form.h"
#include "scored/GameIcon.h"
#include "scored/Log.h"

namespace scored {

namespace {

constexpr int kDefaultLimit = 30;
constexpr int kMaxLimit = 100;
// Counted in bytes. A longer id is refused, not cut, since two long ids cut to the same start
// would become one player.
constexpr std::size_t kMaxIdUser = 128;
constexpr std::size_t kMaxName = 32;
constexpr std::size_t kMaxAvatar = 512;
constexpr std::size_t kMaxCountry = 8;

enum class Script {
    post,
    world,
    country,
    multiplayer,
    marked,
    proof,
    proofState,
    progress,
    missions,
    challenge,
    changeLink,
    icon,
    health,
    none
};

Script ScriptAt(std::string_view path) {
    static const std::string iconPath = std::string("/Others/Icons/") + kGameIconName;
    if (path == "/PostScoreKV.php") return Script::post;
    if (path == "/GetScoreKV.php") return Script::world;
    if (path == "/GetScoreCountryKV.php") return Script::country;
    if (path == "/GetDataMultiplayerKV.php") return Script::multiplayer;
    if (path == "/GetScoreMarkKV.php") return Script::marked;
    if (path == "/ProofKV.php") return Script::proof;
    if (path == "/ProofStateKV.php") return Script::proofState;
    if (ProgressScripts::Serves(path)) return Script::progress;
    if (path == "/GetMissions.php") return Script::missions;
    if (path == "/GetChallenge.php") return Script::challenge;
    if (path == "/Others/ChangeLink.php") return Script::changeLink;
    if (path == iconPath) return Script::icon;
    if (path == "/health") return Script::health;
    return Script::none;
}

bool IsList(Script s) {
    return s == Script::world || s == Script::country || s == Script::multiplayer || s == Script::marked;
}

// The game reads any answer but "Done" as a failed post and "null" as no list, so refusals
// carry those words too, whatever the status says.
void Refuse(Script s, int status, HttpResponse& r, std::string note = {}) {
    // The note goes to the response's log field and not into the body, so the client learns the
    // status and a fixed word but not the reason.
    r.status = status;
    r.body = s == Script::post ? "Error" : IsList(s) ? "null" : StatusText(status);
    r.logNote = std::move(note);
}

// Compares the start without regard to case, then looks at what follows:
// "Application/X-WWW-Form-Urlencoded; charset=utf-8" passes, while the same name with an extra
// letter at its end does not.
bool IsFormType(std::string_view type) {
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    if (type.size() < kForm.size()) return false;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        char c = type[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != kForm[i]) return false;
    }
    const std::string_view rest = type.substr(kForm.size());
    return rest.empty() || rest.front() == ';' || rest.front() == ' ';
}

// The cast matters where char is signed: bytes from 0x80 up, which carry UTF-8 letters, would be
// negative there and count as control characters.
bool HasControlCharacters(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Both the post and the country query pass the country through here, so players without one are
// stored and looked up under the same word, "Null".
std::string OrNull(std::string text) {
    return text.empty() ? "Null" : text;
}

}  // namespace

// A fixed day gives its first second: day 20000 becomes 1728000000.
std::int64_t ScoreService::DaySeconds() const {
    return settings_.today ? *settings_.today * 86400 : clock_.unixSeconds();
}

// The wall clock dates posts and picks the day. The steady clock measures the rate limit and the
// age of cached lists, which must not jump when the system time is set.
ServiceClock ServiceClock::System() {
    return {[] {
                return std::int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
            },
            [] {
                return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
            }};
}

std::string RankingBody(const std::vector<RankingRow>& rows) {
    if (rows.empty()) return "null";
    std::string body;
    body.reserve(rows.size() * 48);
    for (const RankingRow& r : rows) {
        body += r.name;
        body += ';';
        body += r.avatar;
        body += ';';
        body += std::to_string(r.value);
        body += '\n';
    }
    return body;
}

std::string MarkedRankingBody(const std::vector<RankingRow>& rows) {
    if (rows.empty()) return "null";
    std::string body;
    for (const RankingRow& r : rows)
        body += r.name + ';' + r.avatar + ';' + std::to_string(r.value) + (r.proven ? ";1\n" : ";0\n");
    return body;
}

// The cache and the limiter read settings_, not the moved-from parameter, so settings_ must stay
// declared before both in the class. A negative cacheTtlMs picks the lifetime by the store: 1000
// ms when it is shared, otherwise 0, which means no expiry. The icon is drawn once here and its
// bytes are reused for each request.
ScoreService::ScoreService(ScoreStore& store, ServiceSettings settings, DailyCatalogue missions,
                           DailyCatalogue challenges, ServiceClock clock)
    : store_(store),
      settings_(std::move(settings)),
      missions_(std::move(missions)),
      challenges_(std::move(challenges)),
      clock_(std::move(clock)),
      cache_(settings_.cache, settings_.cacheTtlMs >= 0 ? settings_.cacheTtlMs
                              : store.Shared()          ? 1000
                                                        : 0),
      limiter_(settings_.rateLimit, settings_.rateBurst),
      icon_(DrawGameIconPng()) {}

// The order of the checks matters. Health is answered ahead of the rate limiter, so a load
// balancer that asks often is not told 429, and the limiter comes ahead of the form parser, so a
// refused request costs little work.
void ScoreService::Handle(const HttpRequest& request, HttpResponse& response) {
    const Script script = ScriptAt(request.path);
    // Proof and progress paths whose back end was not set answer like an unknown path, which also
    // keeps the null pointers from being used below.
    if (script == Script::none || ((script == Script::proof || script == Script::proofState) && !proofs_) ||
        (script == Script::progress && !progress_)) {
        response.status = 404;
        response.body = StatusText(404);
        return;
    }
    if (request.method != "GET" && request.method != "POST") {
        Refuse(script, 405, response);
        response.headers.emplace_back("Allow", "GET, POST");
        return;
    }
    if (script == Script::health) {
        const bool ok = store_.Healthy();
        response.status = ok ? 200 : 503;
        response.body = ok ? "ok" : "database unavailable";
        return;
    }
    if (!limiter_.Allow(request.client.Key(), clock_.monotonicMs())) {
        Refuse(script, 429, response, "rate limited");
        response.headers.emplace_back("Retry-After", "1");
        return;
    }
    // A POST that names no content type is let through and read as a form; only a different type
    // that is named is refused.
    if (request.method == "POST" && request.hasContentType && !IsFormType(request.contentType)) {
        Refuse(script, 415, response, "not a url-encoded form");
        return;
    }
    std::string why;
    // A GET is parsed as an empty form, whatever body it carries.
    const auto form = Form::Parse(request.method == "POST" ? request.body : std::string_view(),
                                  settings_.maxFormFields, &why);
    if (!form) {
        Refuse(script, 400, response, why);
        return;
    }
    // Catches store errors raised during this call. A deferred post fails after Handle has
    // returned, so its error arrives in the PostOutcome instead.
    try {
        switch (script) {
            case Script::post:
                PostScore(*form, request, response);
                break;
            case Script::world:
                Ranking(RankingKind::world, *form, response);
                break;
            case Script::country:
                Ranking(RankingKind::country, *form, response);
                break;
            case Script::multiplayer:
                Ranking(RankingKind::multiplayer, *form, response);
                break;
            case Script::marked:
                // The marked script serves both lists: the mere presence of a country field, even
                // an empty one, selects the country list.
                Ranking(form->Has("country") ? RankingKind::country : RankingKind::world, *form, response,
                        true);
                break;
            case Script::proof:
                PostProof(*form, response);
                break;
            case Script::proofState:
                ProofState(*form, response);
                break;
            case Script::progress:
                progress_->Handle(request, *form, clock_.unixSeconds(), clock_.monotonicMs(), response);
                break;
            case Script::missions:
                response.body = missions_.ForDay(DaySeconds());
                break;
            case Script::challenge:
                response.body = challenges_.ForDay(DaySeconds());
                break;
            case Script::changeLink:
                ChangeLink(response);
                break;
            case Script::icon:
                response.contentType = "image/png";
                response.body = icon_;
                response.headers.emplace_back("Cache-Control", "public, max-age=86400");
                break;
            // Both were answered before the switch; the cases are here so that it names every
            // script.
            case Script::health:
            case Script::none:
                break;
        }
    } catch (const StoreError& e) {
        LogLine(LogLevel::error, e.what());
        Refuse(script, 500, response, "database error");
    }
}

// Checks every field before anything is written, so a refused post leaves the store and the cache
// untouched.
void ScoreService::PostScore(const Form& form, const HttpRequest& request, HttpResponse& response) {
    const auto table = TableField(form);
    const std::string_view idUser = TrimField(form.Get("idUser"));
    const auto score = IntField(form, "score", 0);
    const auto win = IntField(form, "win", 0);
    const auto lose = IntField(form, "lose", 0);
    const auto fail = IntField(form, "fail", 0);
    if (!table) return Refuse(Script::post, 400, response, "bad table");
    // The id names a row in every database we run on, so it must be plain text.
    if (idUser.empty() || idUser == "Null" || idUser.size() > kMaxIdUser || HasControlCharacters(idUser) ||
        !IsValidUtf8(idUser))
        return Refuse(Script::post, 400, response, "bad idUser");
    if (!score || !win || !lose || !fail)
        return Refuse(Script::post, 400, response, "a number field is not an integer");

    ScorePost post;
    post.table = *table;
    post.idUser = std::string(idUser);
    // Negative numbers are raised to 0 before the upper limits are checked, so a score of -5 is
    // posted as 0 and not refused.
    post.score = std::max<std::int64_t>(0, *score);
    post.win = std::max<std::int64_t>(0, *win);
    post.lose = std::max<std::int64_t>(0, *lose);
    post.fail = std::max<std::int64_t>(0, *fail);
    const std::string tag = "device " + DeviceTag(post.idUser);
    if (post.score > settings_.maxScore)
        return Refuse(Script::post, 400, response, tag + " implausible score");
    if (post.win > settings_.maxRaceCount || post.lose > settings_.maxRaceCount ||
        post.fail > settings_.maxRaceCount)
        return Refuse(Script::post, 400, response, tag + " implausible race counters");
    post.name = CleanText(form.Get("name"), kMaxName);
    post.avatar = OrNull(CleanText(form.Get("avatar"), kMaxAvatar));
    post.country = OrNull(CleanText(form.Get("country"), kMaxCountry));
    post.time = clock_.unixSeconds();

    // Without a server the write is done in this call, and the response is complete on return.
    if (!server_) {
        const StoredPlayer stored = store_.Post(post);
        cache_.OnPost(post, stored);
        response.body = "Done";
        response.logNote = tag;
        return;
    }
    // Tells the server that no answer is ready when Handle returns; the Finish call below gives
    // it, matched by the ticket.
    response.deferred = true;
    {
        // Counted before the post is handed over, because the callback may run before PostLater
        // returns. Counting afterwards could let WaitForPosts see 0 with this post still out.
        std::lock_guard lock(postsMutex_);
        ++postsInFlight_;
    }
    const std::uint64_t ticket = request.ticket;
    // The callback outlives this call, so it holds copies of the post, ticket and tag and no
    // reference to the request or form. It captures this as a plain pointer, so the service must
    // outlive it.
    store_.PostLater(post, [this, post, ticket, tag](PostOutcome outcome) {
        // The cache and the connection belong to the event loop: the answer goes out there,
        // after the lists this post moved are dropped.
        server_->RunOnLoop([this, post, ticket, tag, outcome = std::move(outcome)] {
            HttpResponse r;
            r.logNote = tag;
            if (outcome.ok) {
                // Dropped before the answer goes out, so a player who sees "Done" and then asks
                // for a list is not shown a cached one from before the post.
                cache_.OnPost(post, outcome.stored);
                r.body = "Done";
            } else {
                LogLine(LogLevel::error, outcome.error);
                Refuse(Script::post, 500, r, tag + " database error");
            }
            server_->Finish(ticket, std::move(r));
        });
        // Lowered after the loop task is queued, so a count of 0 means that each answer has been
        // handed to the server. Notifying under the lock keeps a waiter from returning, and the
        // service from being destroyed, while notify_all still uses postsDone_.
        std::lock_guard lock(postsMutex_);
        if (--postsInFlight_ == 0) postsDone_.notify_all();
    });
}

// Waits for the store's callbacks, not for the loop tasks they queue. Those tasks still use this
// service and its server when they run.
void ScoreService::WaitForPosts() {
    std::unique_lock lock(postsMutex_);
    postsDone_.wait(lock, [this] { return postsInFlight_ == 0; });
}

// A bad table gives the game's "no list" word and leaves the status as it was, unlike a post,
// which is refused with 400.
void ScoreService::Ranking(RankingKind kind, const Form& form, HttpResponse& response, bool marked) {
    const auto table = TableField(form);
    if (!table) {
        response.body = "null";
        return;
    }
    RankingQuery q;
    q.kind = kind;
    q.table = *table;
    const auto limit = IntField(form, "limit", kDefaultLimit);
    // A limit of 0, -3 or one that is not a number becomes 30, and 500 becomes 100.
    q.limit = !limit || *limit < 1 ? kDefaultLimit : int(std::min<std::int64_t>(*limit, kMaxLimit));
    if (kind == RankingKind::country) q.country = OrNull(CleanText(form.Get("country"), kMaxCountry));
    // The two-player list ranks by wins, so the setting for proven scores leaves it alone.
    q.provenOnly = settings_.provenLists && kind != RankingKind::multiplayer;
    // Marked lists skip the cache both ways. Its key does not hold the marked flag, so a kept
    // marked answer would be handed to a plain query for the same table and limit, with a field
    // too many in each row.
    if (marked) {
        q.marked = true;
        response.body = MarkedRankingBody(store_.Ranking(q));
        return;
    }

    // Taken before the store is read and used again for Store, so the time spent reading counts
    // towards the list's age.
    const std::int64_t now = clock_.monotonicMs();
    if (const std::string* cached = cache_.Find(q, now)) {
        response.body = *cached;
        return;
    }
    const std::vector<RankingRow> rows = store_.Ranking(q);
    response.body = RankingBody(rows);
    cache_.Store(q, rows, response.body, now);
}

// Checks a proof from the outside in (encoding, format, names, build, score) and queues it without
// playing it. The table and the player come from the decoded proof, not from form fields, so they
// get their own checks here.
void ScoreService::PostProof(const Form& form, HttpResponse& response) {
    std::string error;
    const auto bytes = sim::DecodeBase64Url(form.Get("proof"));
    if (!bytes) return Refuse(Script::proof, 400, response, "the proof is not base64url");
    sim::ProofLimits limits;
    // Only the compressed size follows the settings; the other limits keep the defaults of
    // ProofLimits.
    limits.maxCompressed = settings_.proofLimits.maxCompressed;
    const auto proof = sim::DecodeProof(*bytes, limits, error);
    if (!proof) {
        Refuse(Script::proof, 400, response, error);
        // Replaces the fixed word set by Refuse, so the sender learns why the decoder turned the
        // proof down.
        response.body = "Error: " + error;
        return;
    }
    if (!IsTableName(proof->table)) return Refuse(Script::proof, 400, response, "bad table");
    const std::string_view idUser = TrimField(proof->idUser);
    // The size comparison refuses an id with space around it, where a score post would trim it: "
    // ab" has 3 bytes against 2 once trimmed. The proof is queued with its id as sent, so the id
    // must already be in the form that posts use.
    if (idUser.empty() || idUser == "Null" || idUser.size() > kMaxIdUser || HasControlCharacters(idUser) ||
        !IsValidUtf8(idUser) || proof->idUser.size() != idUser.size())
        return Refuse(Script::proof, 400, response, "bad idUser");
    const std::string tag = "device " + DeviceTag(proof->idUser);
    // A proof is played on the build and content it was made with, or not at all.
    if (proof->build != sim::BuildVersion() || proof->content != sim::ContentHash()) {
        response.status = 409;
        response.body = "Unknown build: build " + proof->build + " with content " + proof->content +
                        " is not played here (this server has build " + std::string(sim::BuildVersion()) +
                        ", content " + std::string(sim::ContentHash()) + ")";
        response.logNote = tag + " unknown build";
        return;
    }
    if (proof->score > settings_.maxScore)
        return Refuse(Script::proof, 400, response, tag + " implausible score");
    // The decoded proof is const, so the three display texts are tidied in a copy, by the same
    // rules as in a score post. Everything else is queued as it was sent.
    sim::RunProof queued = *proof;
    queued.name = CleanText(proof->name, kMaxName);
    queued.avatar = OrNull(CleanText(proof->avatar, kMaxAvatar));
    queued.country = OrNull(CleanText(proof->country, kMaxCountry));
    const std::int64_t id = proofs_->Add(queued, clock_.unixSeconds());
    // 202 says that the proof was taken in but not yet judged. The number after "Queued" is the id
    // to ask the proof state script about.
    response.status = 202;
    response.body = "Queued " + std::to_string(id);
    response.logNote = tag + " proof " + std::to_string(id);
}

void ScoreService::ProofState(const Form& form, HttpResponse& response) {
    const auto id = IntField(form, "id", -1);
    // The default of -1 sends a request without an id down the same path as a negative or
    // unreadable one: it gets 404 and the queue is not asked.
    const auto state = id && *id >= 0 ? proofs_->Status(*id) : std::nullopt;
    if (!state) {
        response.status = 404;
        response.body = "unknown";
        return;
    }
    response.body = std::string(StateName(state->state));
    // Inside the class the plain name ProofState means this method, so the enum needs its
    // namespace.
    if (state->state == scored::ProofState::rejected) response.body += ";" + state->reason;
}

// With a server the clearing is queued to the event loop, which owns the cache, so lists may still
// be served from it until that task runs. Without one it happens at once on the calling thread.
void ScoreService::ProvenChanged() {
    if (!server_) {
        cache_.Clear();
        return;
    }
    server_->RunOnLoop([this] { cache_.Clear(); });
}

void ScoreService::ChangeLink(HttpResponse& response) const {
    // Only the configured address: a link that took its target from the request would send
    // players anywhere in our name.
    if (!settings_.storeLink.empty()) {
        // A temporary redirect, so browsers do not hold on to the target for good and a changed
        // store link reaches players.
        response.status = 302;
        response.headers.emplace_back("Location", settings_.storeLink);
        response.body = settings_.storeLink;
        return;
    }
    // The image address in the page is relative: from /Others/ChangeLink.php, "Icons/" leads to
    // /Others/Icons/, where ScriptAt serves the icon. Moving either path breaks the picture.
    response.contentType = "text/html; charset=utf-8";
    response.body =
        std::string(
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Kestrovan Dash</title></head>\n"
            "<body style=\"font-family:sans-serif;text-align:center\">\n<img src=\"Icons/") +
        kGameIconName +
        "\" width=\"128\" height=\"128\" alt=\"\">\n<h1>Kestrovan Dash</h1>\n"
        "<p>Run the three lanes, beat your friends' scores and race other players.</p>\n"
        "</body></html>\n";
}

}  // namespace scored
