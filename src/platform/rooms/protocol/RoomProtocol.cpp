/*
 * Turns room packets into bytes and back. A packet is an eight-byte header (two magic bytes,
 * protocol version, type, body length) followed by the fields its Body overload writes, with
 * numbers in little-endian order. EncodeAny and DecodeAny handle the header and call Body with a
 * Writer or a Reader; the two overloads for one packet must name the same fields in the same
 * order. Writer and Reader remember their first error, and the whole packet is given up at the end
 * if there is one. The order of the variants' alternatives is part of the format, because the type
 * byte comes from it.
 */
#include "platform/rooms/protocol/RoomProtocol.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace rooms {
namespace {

// Client packets are numbered from 1 and server packets from 64 (the variant's index added),
// so a packet sent the wrong way is an unknown type to the receiver.
constexpr std::uint8_t kUpBase = 1;
// Type 64 is the first DownPacket alternative and 66 the third. The two ranges stay apart as long
// as UpPacket has at most 63 kinds.
constexpr std::uint8_t kDownBase = 64;
constexpr std::uint8_t kMagic0 = 'K', kMagic1 = 'R';

// Collects a packet's bytes. After an error it may go on writing, but EncodeAny then throws the
// bytes away, so a Body need not check each step.
class Writer {
public:
    void U8(std::uint8_t v) { out_.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Low byte first: 0x1234 goes out as 34 12. Shifting makes this independent of the machine's
    // own byte order.
    void U16(std::uint16_t v) {
        U8(std::uint8_t(v));
        U8(std::uint8_t(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(std::uint8_t(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            U8(std::uint8_t(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(std::uint32_t(v)); }
    // NaN and infinity are refused here and in Reader::F32, so a decoded packet holds finite
    // numbers only.
    void F32(float v) {
        if (!std::isfinite(v)) Fail("a number is not finite");
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    // A 16-bit length, then the raw bytes with no terminator. The bound must not exceed 65535, or
    // the cast would cut the length.
    void Str(const std::string& s, std::size_t bound, const char* what) {
        if (s.size() > bound)
            return Fail(std::string(what) + " is longer than " + std::to_string(bound) + " bytes");
        U16(std::uint16_t(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Blob(const Bytes& b, std::size_t bound, const char* what) {
        if (b.size() > bound)
            return Fail(std::string(what) + " is larger than " + std::to_string(bound) + " bytes");
        U32(std::uint32_t(b.size()));
        out_.insert(out_.end(), b.begin(), b.end());
    }
    // Writes just the number; the caller writes the items after it, and the reading side must use
    // the same bound.
    void Count(std::size_t n, std::size_t bound, const char* what) {
        if (n > bound) return Fail(std::string("more than ") + std::to_string(bound) + " " + what);
        U16(std::uint16_t(n));
    }
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    Bytes& out() { return out_; }
    const std::string& error() const { return error_; }

private:
    Bytes out_;
    std::string error_;
};

// Walks over bytes it does not own, which must outlive it. After the first error each read gives
// zero or an empty value and the position stays, so a Body can read its fields without checks and
// DecodeAny looks at the error once at the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    bool ok() const { return error_.empty(); }
    bool AtEnd() const { return pos_ == in_.size(); }
    const std::string& error() const { return error_; }
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return in_[pos_++];
    }
    bool Bool() {
        const std::uint8_t v = U8();
        if (v > 1) Fail("a flag is neither 0 nor 1");
        return v == 1;
    }
    std::uint16_t U16() {
        if (!Need(2)) return 0;
        const std::uint16_t v = std::uint16_t(in_[pos_] | (in_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    // The bytes 78 56 34 12 give 0x12345678.
    std::uint32_t U32() {
        if (!Need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(in_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    // Two statements, so that the low half is read first; within one expression the order of the
    // two U32 calls would not be fixed.
    std::uint64_t U64() {
        const std::uint64_t lo = U32();
        return lo | (std::uint64_t(U32()) << 32);
    }
    std::int32_t I32() { return std::int32_t(U32()); }
    float F32() {
        const std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        if (!std::isfinite(v)) {
            Fail("a number is not finite");
            return 0;
        }
        return v;
    }
    std::string Str(std::size_t bound, const char* what) {
        const std::size_t n = U16();
        if (n > bound) {
            Fail(std::string(what) + " is longer than " + std::to_string(bound) + " bytes");
            return {};
        }
        // A length within the bound can still promise too much: 5 with only 3 bytes left fails
        // here and gives an empty string.
        if (!Need(n)) return {};
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    Bytes Blob(std::size_t bound, const char* what) {
        const std::size_t n = U32();
        // The bound is checked before anything is allocated or copied.
        if (n > bound) {
            Fail(std::string(what) + " is larger than " + std::to_string(bound) + " bytes");
            return {};
        }
        if (!Need(n)) return {};
        Bytes b(in_.begin() + long(pos_), in_.begin() + long(pos_ + n));
        pos_ += n;
        return b;
    }
    // Gives 0 when the bound is broken, so the caller's loop over the items does not run.
    std::size_t Count(std::size_t bound, const char* what) {
        const std::size_t n = U16();
        if (n > bound) {
            Fail(std::string("more than ") + std::to_string(bound) + " " + what);
            return 0;
        }
        return n;
    }

private:
    bool Need(std::size_t n) {
        if (!ok()) return false;
        // pos_ never passes the size, so this subtraction cannot wrap, whereas pos_ + n might for
        // a huge n.
        if (in_.size() - pos_ < n) {
            Fail("the packet ends early");
            return false;
        }
        return true;
    }
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::string error_;
};

// --- pieces shared by several packets ---

void Put(Writer& w, const Vec3& v) {
    w.F32(v.x);
    w.F32(v.y);
    w.F32(v.z);
}
void Put(Writer& w, const Quat& q) {
    w.F32(q.x);
    w.F32(q.y);
    w.F32(q.z);
    w.F32(q.w);
}
void Get(Reader& r, Vec3& v) {
    v.x = r.F32();
    v.y = r.F32();
    v.z = r.F32();
}
void Get(Reader& r, Quat& q) {
    q.x = r.F32();
    q.y = r.F32();
    q.z = r.F32();
    q.w = r.F32();
}

// Each argument is a kind byte, the variant's index, followed by its value: the float 1.5 is 01 00
// 00 C0 3F. The indices must match the cases in GetArgs, so a new kind belongs at the end of
// CallArg.
void PutArgs(Writer& w, const std::vector<CallArg>& args) {
    w.Count(args.size(), kMaxCallArgs, "call arguments");
    for (const CallArg& a : args) {
        w.U8(std::uint8_t(a.index()));
        // The last branch takes whatever type is left, so a new argument type needs a branch of
        // its own before it.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>)
                    w.I32(v);
                else if constexpr (std::is_same_v<T, float>)
                    w.F32(v);
                else if constexpr (std::is_same_v<T, bool>)
                    w.Bool(v);
                else if constexpr (std::is_same_v<T, std::string>)
                    w.Str(v, kMaxStringArgBytes, "a text argument");
                else
                    w.Blob(v, kMaxBlobBytes, "a byte argument");
            },
            a);
    }
}
// The loop stops at the first error, so a packet cut short does not yield a run of zero arguments.
// What was gathered by then is dropped with the packet.
std::vector<CallArg> GetArgs(Reader& r) {
    const std::size_t n = r.Count(kMaxCallArgs, "call arguments");
    std::vector<CallArg> args;
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        switch (r.U8()) {
            case 0:
                args.emplace_back(r.I32());
                break;
            case 1:
                args.emplace_back(r.F32());
                break;
            case 2:
                args.emplace_back(r.Bool());
                break;
            case 3:
                args.emplace_back(r.Str(kMaxStringArgBytes, "a text argument"));
                break;
            case 4:
                args.emplace_back(r.Blob(kMaxBlobBytes, "a byte argument"));
                break;
            default:
                r.Fail("an argument of unknown kind");
        }
    }
    return args;
}

void PutPlayer(Writer& w, const PlayerInfo& p) {
    w.U32(p.actor);
    w.Str(p.name, kMaxNameBytes, "a player name");
}
PlayerInfo GetPlayer(Reader& r) {
    PlayerInfo p;
    p.actor = r.U32();
    p.name = r.Str(kMaxNameBytes, "a player name");
    return p;
}

// The value is returned even when out of range; the recorded error makes DecodeAny drop the
// packet.
std::uint8_t GetMaxPlayers(Reader& r) {
    const std::uint8_t n = r.U8();
    if (n < 1 || n > kMaxRoomPlayers)
        r.Fail("a room holds 1 to " + std::to_string(kMaxRoomPlayers) + " players");
    return n;
}

// --- client packets ---

void Body(Writer& w, const up::Hello& p) {
    w.Str(p.gameVersion, kMaxVersionBytes, "the game version");
    w.Str(p.playerName, kMaxNameBytes, "the player name");
}
// A packet without fields still needs its overload, because std::visit must compile for every
// alternative. On the wire it is a bare header with body length 0.
void Body(Writer&, const up::ListRooms&) {}
void Body(Writer& w, const up::CreateRoom& p) {
    w.Str(p.name, kMaxNameBytes, "the room name");
    if (p.maxPlayers < 1 || p.maxPlayers > kMaxRoomPlayers) w.Fail("a room holds 1 to 2 players");
    w.U8(p.maxPlayers);
}
void Body(Writer& w, const up::JoinRoom& p) {
    w.Str(p.name, kMaxNameBytes, "the room name");
}
void Body(Writer&, const up::JoinRandom&) {}
void Body(Writer&, const up::LeaveRoom&) {}
void Body(Writer& w, const up::SetRoomOpen& p) {
    w.Bool(p.open);
}
void Body(Writer& w, const up::Call& p) {
    w.U8(std::uint8_t(p.target));
    w.U32(p.viewId);
    w.Str(p.method, kMaxMethodBytes, "the method name");
    PutArgs(w, p.args);
}
void Body(Writer& w, const up::Instantiate& p) {
    w.Str(p.templateName, kMaxNameBytes, "the template name");
    Put(w, p.position);
    Put(w, p.rotation);
}
// The same bound by which RoomService::WriteStates skips a state that is too large before it gets
// here.
void Body(Writer& w, const up::State& p) {
    w.U32(p.viewId);
    w.Blob(p.data, kMaxStateBytes, "a state");
}
// The stamp is the client's own clock; RoomService subtracts the one that comes back in a Pong
// from the current time.
void Body(Writer& w, const up::Ping& p) {
    w.U64(p.stamp);
}

void Body(Reader& r, up::Hello& p) {
    p.gameVersion = r.Str(kMaxVersionBytes, "the game version");
    p.playerName = r.Str(kMaxNameBytes, "the player name");
}
void Body(Reader&, up::ListRooms&) {}
void Body(Reader& r, up::CreateRoom& p) {
    p.name = r.Str(kMaxNameBytes, "the room name");
    p.maxPlayers = GetMaxPlayers(r);
}
void Body(Reader& r, up::JoinRoom& p) {
    p.name = r.Str(kMaxNameBytes, "the room name");
}
void Body(Reader&, up::JoinRandom&) {}
void Body(Reader&, up::LeaveRoom&) {}
void Body(Reader& r, up::SetRoomOpen& p) {
    p.open = r.Bool();
}
void Body(Reader& r, up::Call& p) {
    const std::uint8_t t = r.U8();
    // all must stay the highest CallTarget value, since anything above it is refused here. The
    // cast below still runs for a bad byte, but the packet is then dropped.
    if (t > std::uint8_t(CallTarget::all)) r.Fail("a call target of unknown kind");
    p.target = CallTarget(t);
    p.viewId = r.U32();
    p.method = r.Str(kMaxMethodBytes, "the method name");
    p.args = GetArgs(r);
}
void Body(Reader& r, up::Instantiate& p) {
    p.templateName = r.Str(kMaxNameBytes, "the template name");
    Get(r, p.position);
    Get(r, p.rotation);
}
void Body(Reader& r, up::State& p) {
    p.viewId = r.U32();
    p.data = r.Blob(kMaxStateBytes, "a state");
}
void Body(Reader& r, up::Ping& p) {
    p.stamp = r.U64();
}

// --- server packets ---

void Body(Writer& w, const down::Welcome& p) {
    w.U32(p.actor);
}
void Body(Writer& w, const down::Refused& p) {
    w.Str(p.reason, kMaxReasonBytes, "the reason");
}
// More than kMaxListedRooms fails the whole packet instead of shortening the list, so the sender
// has to trim it first.
void Body(Writer& w, const down::RoomList& p) {
    w.Count(p.rooms.size(), kMaxListedRooms, "rooms");
    for (const RoomInfo& room : p.rooms) {
        w.Str(room.name, kMaxNameBytes, "a room name");
        w.U8(room.playerCount);
        w.U8(room.maxPlayers);
        w.Bool(room.open);
    }
}
// Carries the whole room, players included, so RoomService can replace room_ in one step; later
// changes come as PlayerEntered, PlayerLeft and RoomOpen.
void Body(Writer& w, const down::Joined& p) {
    w.Str(p.roomName, kMaxNameBytes, "the room name");
    w.Bool(p.created);
    w.U8(p.maxPlayers);
    w.Bool(p.open);
    w.U32(p.master);
    w.Count(p.players.size(), kMaxRoomPlayers, "players");
    for (const PlayerInfo& player : p.players)
        PutPlayer(w, player);
}
void Body(Writer& w, const down::JoinFailed& p) {
    w.U8(std::uint8_t(p.operation));
    w.Str(p.reason, kMaxReasonBytes, "the reason");
}
void Body(Writer& w, const down::PlayerEntered& p) {
    PutPlayer(w, p.player);
}
// master is the one that holds after the departure; RoomService compares it with the stored one to
// see whether it changed.
void Body(Writer& w, const down::PlayerLeft& p) {
    w.U32(p.actor);
    w.U32(p.master);
}
void Body(Writer&, const down::Left&) {}
void Body(Writer& w, const down::RoomOpen& p) {
    w.Bool(p.open);
}
void Body(Writer& w, const down::Call& p) {
    w.U32(p.sender);
    w.U32(p.viewId);
    w.Str(p.method, kMaxMethodBytes, "the method name");
    PutArgs(w, p.args);
}
void Body(Writer& w, const down::Instantiated& p) {
    w.U32(p.object.viewId);
    w.U32(p.object.owner);
    w.Str(p.object.templateName, kMaxNameBytes, "the template name");
    Put(w, p.object.position);
    Put(w, p.object.rotation);
}
// Unlike up::State this names the sender, which RoomService compares with the object's owner
// before it passes the data on.
void Body(Writer& w, const down::State& p) {
    w.U32(p.sender);
    w.U32(p.viewId);
    w.Blob(p.data, kMaxStateBytes, "a state");
}
void Body(Writer& w, const down::Pong& p) {
    w.U64(p.stamp);
}

void Body(Reader& r, down::Welcome& p) {
    p.actor = r.U32();
}
void Body(Reader& r, down::Refused& p) {
    p.reason = r.Str(kMaxReasonBytes, "the reason");
}
void Body(Reader& r, down::RoomList& p) {
    const std::size_t n = r.Count(kMaxListedRooms, "rooms");
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        RoomInfo room;
        room.name = r.Str(kMaxNameBytes, "a room name");
        room.playerCount = r.U8();
        room.maxPlayers = GetMaxPlayers(r);
        room.open = r.Bool();
        // One entry with 3 players in a room for 2 fails the whole list, not just that entry.
        if (room.playerCount > room.maxPlayers) r.Fail("a room holds more players than it may");
        p.rooms.push_back(std::move(room));
    }
}
void Body(Reader& r, down::Joined& p) {
    p.roomName = r.Str(kMaxNameBytes, "the room name");
    p.created = r.Bool();
    p.maxPlayers = GetMaxPlayers(r);
    p.open = r.Bool();
    p.master = r.U32();
    const std::size_t n = r.Count(kMaxRoomPlayers, "players");
    for (std::size_t i = 0; i < n && r.ok(); ++i)
        p.players.push_back(GetPlayer(r));
    // A client that has joined is itself in the room, so an empty player list cannot be right.
    if (r.ok() && p.players.empty()) r.Fail("a joined room with nobody in it");
}
void Body(Reader& r, down::JoinFailed& p) {
    const std::uint8_t op = r.U8();
    // random must stay the highest JoinOperation value, or the ones above it would be refused.
    if (op > std::uint8_t(JoinOperation::random)) r.Fail("a join of unknown kind");
    p.operation = JoinOperation(op);
    p.reason = r.Str(kMaxReasonBytes, "the reason");
}
void Body(Reader& r, down::PlayerEntered& p) {
    p.player = GetPlayer(r);
}
void Body(Reader& r, down::PlayerLeft& p) {
    p.actor = r.U32();
    p.master = r.U32();
}
void Body(Reader&, down::Left&) {}
void Body(Reader& r, down::RoomOpen& p) {
    p.open = r.Bool();
}
void Body(Reader& r, down::Call& p) {
    p.sender = r.U32();
    p.viewId = r.U32();
    p.method = r.Str(kMaxMethodBytes, "the method name");
    p.args = GetArgs(r);
}
void Body(Reader& r, down::Instantiated& p) {
    p.object.viewId = r.U32();
    p.object.owner = r.U32();
    p.object.templateName = r.Str(kMaxNameBytes, "the template name");
    Get(r, p.object.position);
    Get(r, p.object.rotation);
}
void Body(Reader& r, down::State& p) {
    p.sender = r.U32();
    p.viewId = r.U32();
    p.data = r.Blob(kMaxStateBytes, "a state");
}
void Body(Reader& r, down::Pong& p) {
    p.stamp = r.U64();
}

// Builds header and body in one buffer. On failure it returns empty bytes and fills error unless
// that is null. A valid packet has at least its header, so callers such as RoomService::Send can
// simply test for emptiness.
template <class Variant>
Bytes EncodeAny(const Variant& packet, std::uint8_t base, std::string* error) {
    Writer w;
    w.U8(kMagic0);
    w.U8(kMagic1);
    w.U8(kProtocolVersion);
    w.U8(std::uint8_t(base + packet.index()));
    w.U32(0);  // the body length, filled in below
    std::visit([&](const auto& p) { Body(w, p); }, packet);
    Bytes& out = w.out();
    // The bounds on single fields do not limit their sum, so the total is checked as well.
    if (w.error().empty() && out.size() > kMaxPacketBytes)
        w.Fail("the packet is larger than " + std::to_string(kMaxPacketBytes) + " bytes");
    if (!w.error().empty()) {
        if (error) *error = w.error();
        return {};
    }
    // A Ping is an 8-byte stamp after the header, 16 bytes in all, so 16 - 8 = 8 is stored as 08
    // 00 00 00 from offset 4.
    const std::uint32_t body = std::uint32_t(out.size() - kHeaderBytes);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = std::uint8_t(body >> (8 * i));
    // out refers to the Writer's member, so without the move the bytes would be copied.
    return std::move(out);
}

// Builds alternative I of the variant, default-constructed, for the decoder to fill.
template <class Variant, std::size_t... I>
Variant MakeAlternative(std::size_t index, std::index_sequence<I...>) {
    Variant v;
    ((index == I ? void(v.template emplace<I>()) : void()), ...);
    return v;
}

// The size test has to precede the reads of the header bytes. packet is set only when every check
// has passed, so a caller can test that alone; otherwise error says why.
template <class Variant>
Decoded<Variant> DecodeAny(std::span<const std::uint8_t> bytes, std::uint8_t base) {
    Decoded<Variant> result;
    if (bytes.size() > kMaxPacketBytes) {
        result.error = "the packet is larger than " + std::to_string(kMaxPacketBytes) + " bytes";
        return result;
    }
    if (bytes.size() < kHeaderBytes) {
        result.error = "the packet is shorter than its header";
        return result;
    }
    if (bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        result.error = "not a room packet (wrong magic)";
        return result;
    }
    if (bytes[2] != kProtocolVersion) {
        result.error =
            "protocol version " + std::to_string(bytes[2]) + " is not " + std::to_string(kProtocolVersion);
        return result;
    }
    constexpr std::size_t kinds = std::variant_size_v<Variant>;
    // Type 66 with base 64 gives index 2. A type below the base wraps to a huge number and is
    // refused by the next test.
    const std::size_t index = std::size_t(bytes[3]) - base;
    if (bytes[3] < base || index >= kinds) {
        result.error = "unknown packet type " + std::to_string(bytes[3]);
        return result;
    }
    const std::uint32_t body = std::uint32_t(bytes[4]) | std::uint32_t(bytes[5]) << 8 |
                               std::uint32_t(bytes[6]) << 16 | std::uint32_t(bytes[7]) << 24;
    // The buffer must hold exactly one packet: one cut short and one with something after it both
    // fail here.
    if (body != bytes.size() - kHeaderBytes) {
        result.error = "the length in the header does not match the packet";
        return result;
    }
    Reader r(bytes.subspan(kHeaderBytes));
    Variant packet = MakeAlternative<Variant>(index, std::make_index_sequence<kinds>{});
    std::visit([&](auto& p) { Body(r, p); }, packet);
    // A Pong with a 9-byte body and a matching header passes the length test, but one byte remains
    // after its 8-byte stamp, and it is refused here.
    if (r.ok() && !r.AtEnd()) r.Fail("bytes left over after the packet");
    if (!r.ok()) {
        result.error = r.error();
        return result;
    }
    result.packet = std::move(packet);
    return result;
}

}  // namespace

Bytes Encode(const UpPacket& packet, std::string* error) {
    return EncodeAny(packet, kUpBase, error);
}
Bytes Encode(const DownPacket& packet, std::string* error) {
    return EncodeAny(packet, kDownBase, error);
}

// A server packet given to this has a type of 64 or more, which lies beyond the client kinds, and
// comes back as an unknown type.
Decoded<UpPacket> DecodeUp(std::span<const std::uint8_t> bytes) {
    return DecodeAny<UpPacket>(bytes, kUpBase);
}
Decoded<DownPacket> DecodeDown(std::span<const std::uint8_t> bytes) {
    return DecodeAny<DownPacket>(bytes, kDownBase);
}

// RoomService stores the result as the object's name, so a copy of "Ball" is found under
// "Ball(Clone)".
std::string CloneName(std::string_view templateName) {
    return std::string(templateName) + "(Clone)";
}

}  // namespace rooms
