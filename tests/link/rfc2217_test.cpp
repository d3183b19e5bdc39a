#include "link/rfc2217.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Rfc2217::Agreement;
using Rfc2217::Session;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

constexpr int IAC = 255, SB = 250, SE = 240, WILL = 251, WONT = 252, DO = 253, DONT = 254;

// The settings as the server receives them, for 38400 baud 8N1, no flow control, DTR and RTS on.
const std::string settings38400 = bytes({IAC, SB, 44, 1, 0, 0, 0x96, 0x00, IAC, SE}) +
                                  bytes({IAC, SB, 44, 2, 8, IAC, SE}) + bytes({IAC, SB, 44, 3, 1, IAC, SE}) +
                                  bytes({IAC, SB, 44, 4, 1, IAC, SE}) + bytes({IAC, SB, 44, 5, 1, IAC, SE}) +
                                  bytes({IAC, SB, 44, 5, 8, IAC, SE}) + bytes({IAC, SB, 44, 5, 11, IAC, SE});

Session session38400() {
    Rfc2217::PortSettings settings;
    settings.baudRate = 38400;
    return Session(settings);
}

struct Exchange {
    std::string data, reply;
};

// Feeds the server's bytes in pieces of `piece` bytes (0: all at once).
Exchange feed(Session& session, const std::string& fromServer, std::size_t piece = 0) {
    Exchange out;
    if (piece == 0)
        piece = fromServer.size() + 1;
    for (std::size_t at = 0; at < fromServer.size(); at += piece)
        session.receive(std::string_view(fromServer).substr(at, piece), out.data, out.reply);
    return out;
}

} // namespace

TEST(Rfc2217, OffersTheComPortOptionFirst) {
    Session session = session38400();
    EXPECT_EQ(session.start(), bytes({IAC, WILL, 44}));
    EXPECT_EQ(session.agreement(), Agreement::Pending);
}

// What ser2net 4 sends on a telnet(rfc2217) accepter as a client connects, answered byte for
// byte: binary and no go-ahead both ways, the server's echo refused, the settings once it
// takes the option our offer asked for.
TEST(Rfc2217, AnswersSer2netsGreetingAndSendsTheSettings) {
    Session session = session38400();
    session.start();
    const std::string greeting =
        bytes({IAC, WILL, 3, IAC, DO, 3, IAC, WILL, 1, IAC, DONT, 1, IAC, DO, 0, IAC, WILL, 0, IAC, DO, 44});
    for (std::size_t piece : {0, 1, 2, 5}) {
        Session s = session38400();
        s.start();
        const Exchange e = feed(s, greeting, piece);
        EXPECT_EQ(e.data, "") << "piece " << piece;
        EXPECT_EQ(e.reply,
                  bytes({IAC, DO, 3, IAC, WILL, 3, IAC, DONT, 1, IAC, WILL, 0, IAC, DO, 0}) + settings38400)
            << "piece " << piece;
        EXPECT_EQ(s.agreement(), Agreement::Accepted);
    }
}

TEST(Rfc2217, APeerThatRefusesTheOptionGetsNoSettingsAndStillCarriesData) {
    Session session = session38400();
    session.start();
    const Exchange e = feed(session, bytes({IAC, DONT, 44}) + "FA014074000;");
    EXPECT_EQ(session.agreement(), Agreement::Refused);
    EXPECT_EQ(e.reply, "");
    EXPECT_EQ(e.data, "FA014074000;");
    // A speed chosen later has nowhere to go.
    EXPECT_EQ(session.setBaudRate(9600), "");
    // Asked again, the option is still refused by it, and not offered in a loop.
    EXPECT_EQ(feed(session, bytes({IAC, DONT, 44})).reply, "");
}

TEST(Rfc2217, AServerThatAsksForTheOptionFirstIsAnsweredAndGetsTheSettings) {
    Session session = session38400();
    const Exchange e = feed(session, bytes({IAC, DO, 44}));
    EXPECT_EQ(e.reply, bytes({IAC, WILL, 44}) + settings38400);
    EXPECT_EQ(session.agreement(), Agreement::Accepted);
    // Asked once more: already on, nothing to say.
    EXPECT_EQ(feed(session, bytes({IAC, DO, 44})).reply, "");
}

struct OptionCase {
    const char* name;
    std::string fromServer;
    std::string reply;
};

TEST(Rfc2217, OptionsNotNeededAreRefusedOnceEach) {
    const OptionCase cases[] = {
        {"terminal type asked of us", bytes({IAC, DO, 24}), bytes({IAC, WONT, 24})},
        {"server offers status", bytes({IAC, WILL, 5}), bytes({IAC, DONT, 5})},
        {"asked twice, refused once", bytes({IAC, DO, 24, IAC, DO, 24}), bytes({IAC, WONT, 24})},
        {"echo offered twice", bytes({IAC, WILL, 1, IAC, WILL, 1}), bytes({IAC, DONT, 1})},
        {"binary turned off again", bytes({IAC, WILL, 0, IAC, WONT, 0}), bytes({IAC, DO, 0, IAC, DONT, 0})},
        {"a WONT for an option never on", bytes({IAC, WONT, 3}), ""},
    };
    for (const OptionCase& c : cases) {
        Session session = session38400();
        EXPECT_EQ(feed(session, c.fromServer).reply, c.reply) << c.name;
    }
}

TEST(Rfc2217, DoublesAndUndoublesTheFfByte) {
    EXPECT_EQ(Session::escape("ID;"), "ID;");
    EXPECT_EQ(Session::escape(bytes({0xFF, 'I', 0xFF, 0xFF})),
              bytes({0xFF, 0xFF, 'I', 0xFF, 0xFF, 0xFF, 0xFF}));
    // Noise on the radio's line: 0xFF bytes among the answers, cut anywhere by the network.
    const std::string noise = bytes({'F', 'A', 0xFF, 0xFF, 0xFF, 0xFF, 0x00, ';', 0xFF, 0xFF});
    for (std::size_t piece : {0, 1, 3}) {
        Session session = session38400();
        const Exchange e = feed(session, noise, piece);
        EXPECT_EQ(e.data, bytes({'F', 'A', 0xFF, 0xFF, 0x00, ';', 0xFF})) << "piece " << piece;
        EXPECT_EQ(e.reply, "");
    }
}

TEST(Rfc2217, KeepsWhatTheServerReportsBack) {
    Session session = session38400();
    session.start();
    feed(session, bytes({IAC, DO, 44}));
    // The server's answers: 38400, 8 bits, no parity, one stop bit, no flow control; a modem
    // state notice and a NOP in between change nothing.
    const Exchange e =
        feed(session, bytes({IAC, SB,  44, 101, 0,   0, 0x96, 0,  IAC, SE,  IAC, SB,  44, 107, 0, IAC,
                             SE,  IAC, SB, 44,  102, 8, IAC,  SE, IAC, 241, IAC, SB,  44, 103, 1, IAC,
                             SE,  IAC, SB, 44,  104, 1, IAC,  SE, IAC, SB,  44,  105, 1,  IAC, SE}),
             1);
    EXPECT_EQ(e.data, "");
    EXPECT_EQ(session.reported().baudRate, 38400u);
    EXPECT_EQ(session.reported().dataSize, 8);
    EXPECT_EQ(session.reported().parity, 1);
    EXPECT_EQ(session.reported().stopSize, 1);
    EXPECT_EQ(session.reported().flowControl, 1);
}

// A speed with a 0xFF byte in it (65280 = 0x0000FF00) is doubled inside the subnegotiation.
TEST(Rfc2217, ASpeedWithAnFfByteIsDoubledBothWays) {
    Session session = session38400();
    session.start();
    feed(session, bytes({IAC, DO, 44}));
    EXPECT_EQ(session.setBaudRate(65280), bytes({IAC, SB, 44, 1, 0, 0, 0xFF, 0xFF, 0, IAC, SE}));
    feed(session, bytes({IAC, SB, 44, 101, 0, 0, 0xFF, 0xFF, 0, IAC, SE}));
    EXPECT_EQ(session.reported().baudRate, 65280u);
    EXPECT_EQ(session.settings().baudRate, 65280u);
}

// Garbage never stops the data: an endless subnegotiation is cut short, truncated commands
// and unknown ones are passed over.
TEST(Rfc2217, GarbageNeverStopsTheData) {
    Session session = session38400();
    std::string garbage = bytes({IAC, SB, 44, 101});
    garbage += std::string(1000, 'x');
    garbage += bytes({IAC, SE, IAC, SB, 44, IAC, SE, IAC, SB, IAC, SE, IAC, 1, IAC, SB, 99, 1, 2, IAC, SE});
    garbage += "ID0650;";
    const Exchange e = feed(session, garbage, 7);
    EXPECT_EQ(e.data, "ID0650;");
    EXPECT_EQ(session.reported().baudRate, 0u);
}
