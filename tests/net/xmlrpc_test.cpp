// The XML-RPC rig server: its methods against a known radio, its HTTP reader against bad
// input on real sockets, and the window with the simulated radio and Python's standard
// xmlrpc.client as the program.
#include "net/xmlrpc.h"
#include "net/xmlrpc_server.h"
#include "tests/app/fixture.h"
#include "tests/net/known_radio.h"
#include "tests/net/net_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTcpSocket>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the raw XML-RPC methodCall text. `params` goes in unchanged, so callers build it with
// param(); with no params it yields an empty `<params></params>`, which the MissingParameter row
// relies on.
std::string call(const std::string& method, const std::string& params = {}) {
    return "<?xml version=\"1.0\"?><methodCall><methodName>" + method + "</methodName><params>" + params +
           "</params></methodCall>";
}
// Wraps one already-typed value, e.g. param("<i4>55</i4>") gives
// "<param><value><i4>55</i4></value></param>", so each row chooses its own XML-RPC type.
std::string param(const std::string& value) {
    return "<param><value>" + value + "</value></param>";
}

// One row of the method table. `answer` only has to occur somewhere in the response body.
// `commands` are the CAT strings the call must ask for, in order. `actions` counts the sets that
// carry an action rather than a command, and defaults to 0 for rows that give only four fields.
struct MethodCase {
    const char* name;
    std::string body;
    std::string answer; // a part of the response body
    std::vector<std::string> commands;
    int actions = 0;
};

// Empty fixture: every case takes its input and expectations from GetParam().
class XmlRpcMethodTest : public ::testing::TestWithParam<MethodCase> {};

// Each call answers from the state alone and asks for exactly these sets.
TEST_P(XmlRpcMethodTest, AnswersAndSets) {
    // The reference points into the parameter table, which lives for the whole suite.
    const MethodCase& c = GetParam();
    // A fresh Session for each row, so no row sees state left by another.
    XmlRpc::Session session;
    // respond gets the request bytes, the fixed KnownRadio state and the session. It returns the
    // response body plus the sets to apply, and it does not talk to a radio itself.
    const XmlRpc::Outcome outcome = XmlRpc::respond(QByteArray::fromStdString(c.body), KnownRadio(), session);
    EXPECT_NE(outcome.body.find(c.answer), std::string::npos) << outcome.body;
    std::vector<std::string> commands;
    int actions = 0;
    // Sorts the sets: one with `action` present counts only toward `actions`, while any other
    // contributes its `command` string. For example, SetVfoTakesADouble expects no command and one
    // action, whereas MicGainSet expects the raw "MG055;" and no action.
    for (const XmlRpc::Set& set : outcome.sets) {
        if (set.action)
            ++actions;
        else
            commands.push_back(set.command);
    }
    // Vector equality checks both the order and the count, so NotchSet needs "BP01100;" before
    // "BP00001;", and nothing more.
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(actions, c.actions);
}

// The zero integer that successful set calls return; the Ptt row also expects it because
// KnownRadio is unkeyed.
const std::string i4 = "<i4>0</i4>";

// The radio keys text only from a keyer memory: without the operator's leave a program's CW
// text would replace memory 5 behind the operator's back.
TEST(XmlRpcCwText, NeedsTheOperatorsLeave) {
    // Starts from the same known state as the table and clears only cwTextAllowed, so the fault
    // can come from that flag alone.
    XmlRpc::RigState state = KnownRadio();
    state.cwTextAllowed = false;
    XmlRpc::Session session;
    const XmlRpc::Outcome outcome = XmlRpc::respond(
        QByteArray::fromStdString(call("rig.cwio_text", param("<string>cq test</string>"))), state, session);
    // The refusal is an XML-RPC fault whose message names the keyer memory.
    EXPECT_NE(outcome.body.find("<name>faultCode</name>"), std::string::npos) << outcome.body;
    EXPECT_NE(outcome.body.find("keyer memory 5"), std::string::npos) << outcome.body;
    // No set at all, not even the memory write, when the text is refused.
    EXPECT_TRUE(outcome.sets.empty());
}

// Each test's name comes from the row's `name`, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Methods, XmlRpcMethodTest,
    ::testing::Values(
        MethodCase{"VfoAsDigits", call("rig.get_vfo"), "<value>14074000</value>", {}},
        MethodCase{"VfoB", call("rig.get_vfoB"), "<value>7074000</value>", {}},
        MethodCase{
            "SetVfoTakesADouble", call("rig.set_vfoA", param("<double>7074000.0</double>")), i4, {}, 1},
        MethodCase{"SetVfoTakesDigits", call("rig.set_vfoB", param("<string>3573000</string>")), i4, {}, 1},
        MethodCase{"FrequencyOutOfRange",
                   call("main.set_frequency", param("<double>99e6</double>")),
                   "<int>-32602</int>",
                   {}},
        MethodCase{"Mode", call("rig.get_mode"), "<value>USB</value>", {}},
        MethodCase{"SetModeByItsName", call("rig.set_mode", param("<string>DATA-U</string>")), i4, {"MD0C;"}},
        MethodCase{
            "NoSuchMode", call("rig.set_mode", param("<string>WFM</string>")), "no such mode: WFM", {}},
        MethodCase{"Width", call("rig.get_bw"), "<value>2400</value><value></value>", {}},
        MethodCase{"WidthsOfTheMode", call("rig.get_bws"), "<value>3200</value>", {}},
        MethodCase{"SetWidth", call("rig.set_bw", param("<i4>1800</i4>")), i4, {}, 1},
        MethodCase{"Sideband", call("rig.get_sideband"), "<value>U</value>", {}},
        MethodCase{"Ptt", call("rig.get_ptt"), i4, {}},
        MethodCase{"SetPtt", call("rig.set_ptt", param("<int>1</int>")), i4, {}, 1},
        MethodCase{"SMeterOutOf100", call("rig.get_smeter"), "<i4>50</i4>", {}},
        MethodCase{"Volume", call("rig.get_volume"), "<i4>20</i4>", {}},
        MethodCase{"RfGain", call("rig.get_rfgain"), "<i4>100</i4>", {}},
        MethodCase{"MicGainSet", call("rig.set_micgain", param("<i4>55</i4>")), i4, {"MG055;"}},
        MethodCase{"Notch", call("rig.get_notch"), "<i4>1500</i4>", {}},
        MethodCase{"NotchSet", call("rig.set_notch", param("<i4>1000</i4>")), i4, {"BP01100;", "BP00001;"}},
        MethodCase{"NotchOff", call("rig.set_notch", param("<i4>0</i4>")), i4, {"BP00000;"}},
        MethodCase{"Tune", call("rig.tune"), i4, {"AC002;"}},
        MethodCase{"CwTextThroughTheKeyer",
                   call("rig.cwio_text", param("<string>cq test</string>")),
                   "<i4>7</i4>",
                   {"KM5CQ TEST};", "KY5;"}},
        MethodCase{"CwTextTheKeyerCannotSend",
                   call("rig.cwio_text", param("<string>CQ;FA;</string>")),
                   "the keyer cannot send",
                   {}},
        MethodCase{"KeyerSpeed", call("rig.cwio_wpm"), "<i4>22</i4>", {}},
        MethodCase{"KeyerSpeedSet", call("rig.cwio_set_wpm", param("<i4>25</i4>")), i4, {"KS025;"}},
        MethodCase{
            "CatSet", call("rig.cat_string", param("<string>NB01;</string>")), "<value></value>", {"NB01;"}},
        MethodCase{"CatKeyingRefused",
                   call("rig.cat_string", param("<string>TX1;</string>")),
                   "<int>-32602</int>",
                   {}},
        MethodCase{"CatTwoCommandsRefused",
                   call("rig.cat_string", param("<string>FA;FB;</string>")),
                   "one command at a time",
                   {}},
        MethodCase{"UnknownMethodNamed", call("rig.fly"), "unknown method rig.fly", {}},
        MethodCase{"MissingParameter", call("rig.set_vfoA"), "<int>-32602</int>", {}},
        MethodCase{"ListMethods", call("system.listMethods"), "<value>rig.cwio_text</value>", {}},
        MethodCase{"NotXml", "<<<", "<int>-32700</int>", {}},
        MethodCase{"NotACall", "<methodResponse/>", "<int>-32700</int>", {}},
        MethodCase{"EntitiesRefused",
                   "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><methodCall><methodName>&a;"
                   "</methodName></methodCall>",
                   "<int>-32700</int>",
                   {}},
        MethodCase{"DeepArrays",
                   call("rig.set_vfoA", param(std::string(400, ' ') +
                                              [] {
                                                  // Each pass wraps the previous string in one more
                                                  // array, so after 50 passes the value is 50 arrays
                                                  // deep around an empty innermost value, behind 400
                                                  // spaces. The row expects a parse fault (-32700) and
                                                  // no set.
                                                  std::string nested;
                                                  for (int i = 0; i < 50; ++i)
                                                      nested = "<array><data><value>" + nested +
                                                               "</value></data></array>";
                                                  return nested;
                                              }())),
                   "<int>-32700</int>",
                   {}}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

// A value the radio has not reported is a fault, never a made-up one.
TEST(XmlRpcMethodTest, UnknownValuesAreFaults) {
    // A single session serves every method in the loop; each call is still expected to fault on
    // its own.
    XmlRpc::Session session;
    // Every getter whose value comes from a radio report.
    for (const char* method : {"rig.get_vfo", "rig.get_mode", "rig.get_bw", "rig.get_ptt", "rig.get_smeter",
                               "rig.get_split", "rig.get_power"}) {
        // `{}` passes a value-initialised RigState, in which nothing has been reported.
        const XmlRpc::Outcome outcome = XmlRpc::respond(QByteArray::fromStdString(call(method)), {}, session);
        EXPECT_TRUE(outcome.isFault) << method;
        EXPECT_NE(outcome.body.find("has not reported"), std::string::npos) << outcome.body;
    }
}

// ---- The server on real sockets ------------------------------------------------------------

std::string post(const std::string& body, const std::string& headers = {}) {
    // A well-formed HTTP/1.1 POST to /RPC2. Each extra header in `headers` must end in "\r\n".
    // Content-Length is the body's byte count, e.g. "Content-Length: 0" for an empty body.
    return "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class XmlRpcServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server takes three callbacks. The first supplies the state, here KnownRadio on every
        // call. The second receives each set, which is recorded in `sets`. The third answers any
        // CAT string at once with "FA014074000;", which is what a rig.cat_string read would get
        // back.
        server = std::make_unique<XmlRpcServer>(
            [] { return KnownRadio(); }, [this](const XmlRpc::Set& set) { sets.push_back(set); },
            [](const std::string&, std::function<void(std::optional<std::string>)> done) {
                done(std::string("FA014074000;"));
            });
        // Port 0 lets the system choose a free port; port() is then read back for the clients.
        ASSERT_TRUE(server->listen(0, false));
        port = server->port();
    }
    // What the server answers to `request` on a new connection, and whether it then closed: a
    // connection expected to close is waited for, one expected to stay is watched for a while.
    std::pair<std::string, bool> exchange(const std::string& request, const std::string& until,
                                          bool closes = false) {
        // Each exchange uses its own connection, so one case's leftovers cannot reach the next.
        auto client = connectClient(port);
        client->write(request.data(), static_cast<qint64>(request.size()));
        std::string answer = clientReads(*client, until);
        // After `until` has appeared, waits up to 3000 ms for a close that is expected, but only
        // 200 ms when the connection should stay. Any bytes that arrive meanwhile are appended, so
        // an extra answer shows up in the result.
        const bool closed = WindowTest::runEventsUntil(
            [&] {
                answer += client->readAll().toStdString();
                return client->state() == QAbstractSocket::UnconnectedState;
            },
            closes ? 3000 : 200);
        return {answer, closed};
    }
    // Looks only at the last set: it must be a Ptt action with `on` false. Earlier keying sets do
    // not matter.
    bool pttReleased() const {
        return !sets.empty() && sets.back().action && sets.back().action->kind == Rigctl::Action::Kind::Ptt &&
               !sets.back().action->on;
    }

    std::unique_ptr<XmlRpcServer> server;
    std::vector<XmlRpc::Set> sets;
    int port = 0;
};

// One raw request and what should come back. `closes` says whether the server must drop the
// connection afterwards.
struct HttpCase {
    const char* name;
    std::string request;
    std::string answer; // a part of what the server sends back
    bool closes;
};

// Reuses the server fixture, so each row runs against a newly started server.
class XmlRpcHttpTest : public XmlRpcServerTest, public ::testing::WithParamInterface<HttpCase> {};

// Each row checks both the answer and the connection's fate, then makes one well-formed call on a
// fresh connection.
TEST_P(XmlRpcHttpTest, AnswersOrCloses) {
    const HttpCase& c = GetParam();
    // `closed` is what exchange observed within its wait, 3000 ms or 200 ms depending on c.closes.
    const auto [answer, closed] = exchange(c.request, c.answer, c.closes);
    EXPECT_NE(answer.find(c.answer), std::string::npos) << answer;
    EXPECT_EQ(closed, c.closes) << answer;
    // Whatever came before, the server serves the next program.
    EXPECT_NE(exchange(post(call("rig.get_xcvr")), "FT-891").first.find("FT-891"), std::string::npos);
}

// Row names become test names. The NulBytes request is built with an explicit length of 46 so that
// its four NUL bytes survive std::string construction.
INSTANTIATE_TEST_SUITE_P(
    Requests, XmlRpcHttpTest,
    ::testing::Values(
        HttpCase{"KeepAlive", post(call("rig.get_vfo")), "Connection: keep-alive", false},
        HttpCase{"Http10Closes",
                 "POST /RPC2 HTTP/1.0\r\nContent-Length: " + std::to_string(call("rig.get_vfo").size()) +
                     "\r\n\r\n" + call("rig.get_vfo"),
                 "14074000", true},
        HttpCase{"ConnectionClose", post(call("rig.get_vfo"), "Connection: close\r\n"), "14074000", true},
        HttpCase{"TwoCallsInOneWrite", post(call("rig.get_vfoA")) + post(call("rig.get_vfoB")), "7074000",
                 false},
        HttpCase{"BadXmlIsAFault", post("<methodCall><methodName>rig.get_vfo</methodCall>"), "faultCode",
                 false},
        HttpCase{"EmptyBodyIsAFault", post(""), "faultCode", false},
        HttpCase{"NotHttp", "HELLO\r\n\r\n", "400 Bad Request", true},
        HttpCase{"Get", "GET /RPC2 HTTP/1.1\r\n\r\n", "405", false},
        HttpCase{"OtherPath", "POST /x HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "404", false},
        HttpCase{"Chunked", "POST /RPC2 HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "411", true},
        HttpCase{"BadLength", "POST /RPC2 HTTP/1.1\r\nContent-Length: lots\r\n\r\n", "400", true},
        HttpCase{"BodyOver64KiB", "POST /RPC2 HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", "413", true},
        HttpCase{"EndlessHeader", "POST /RPC2 HTTP/1.1\r\nX: " + std::string(9000, 'x'), "400", true},
        HttpCase{"NulBytes", std::string("POST /RPC2 HTTP/1.1\r\nContent-Length: 4\r\n\r\n\0\0\0\0", 46),
                 "faultCode", false},
        HttpCase{"BareLineFeeds",
                 "POST /RPC2 HTTP/1.1\nContent-Length: " + std::to_string(call("rig.get_mode").size()) +
                     "\n\n" + call("rig.get_mode"),
                 "USB", false}),
    [](const ::testing::TestParamInfo<HttpCase>& info) { return std::string(info.param.name); });

// A program that goes away in the middle of a request leaves nothing behind; one that keyed
// the transmitter on its connection and goes away is unkeyed.
TEST_F(XmlRpcServerTest, ClientVanishingMidRequest) {
    // First half: only part of a set_vfoA request is written, so the server holds a client but
    // never a complete call.
    auto half = connectClient(port);
    const std::string request = post(call("rig.set_vfoA", param("<double>7000000</double>")));
    half->write(request.data(), static_cast<qint64>(request.size() / 2));
    // Waits until the server has accepted the connection, so the abort below drops a known client.
    ASSERT_TRUE(WindowTest::runEventsUntil([&] { return server->clientCount() == 1; }, 3000));
    half->abort();
    EXPECT_TRUE(WindowTest::runEventsUntil([&] { return server->clientCount() == 0; }, 3000));
    // A request cut off mid-way produces no set.
    EXPECT_TRUE(sets.empty());

    // Second half: a complete set_ptt 1 request, read through to the end of its response, yields
    // exactly one set before the connection is dropped.
    auto keyer = connectClient(port);
    const std::string key = post(call("rig.set_ptt", param("<i4>1</i4>")));
    keyer->write(key.data(), static_cast<qint64>(key.size()));
    clientReads(*keyer, "</methodResponse>");
    ASSERT_EQ(sets.size(), 1u);
    keyer->abort();
    // The release must come from the server itself, because the program sends nothing more after
    // the abort.
    EXPECT_TRUE(WindowTest::runEventsUntil([&] { return pttReleased(); }, 3000));
}

// A program that closes after each call (HTTP/1.0) keys on one connection and unkeys on the
// next: its key-up stays until it unkeys, or the time limit, or the server stops.
TEST_F(XmlRpcServerTest, OneShotKeyUpOutlivesItsConnection) {
    // An HTTP/1.0 request, so the server closes after its answer; the key-up must outlive that
    // connection.
    const std::string key = call("rig.set_ptt", param("<i4>1</i4>"));
    const auto [answer, closed] =
        exchange("POST /RPC2 HTTP/1.0\r\nContent-Length: " + std::to_string(key.size()) + "\r\n\r\n" + key,
                 "</methodResponse>", true);
    EXPECT_TRUE(closed);
    ASSERT_EQ(sets.size(), 1u);
    // With the connection gone, the last set is still the key-up, not a release.
    EXPECT_FALSE(pttReleased());
    // A 1 ms limit makes the time-limit release happen almost at once, instead of waiting out a
    // real transmit limit.
    server->setTransmitLimitMs(1);
    EXPECT_TRUE(WindowTest::runEventsUntil([&] { return pttReleased(); }, 3000));
}

TEST_F(XmlRpcServerTest, KeyingRefusedWhenProgramsMayNotKey) {
    // Refusal is switched on before the request, so set_ptt answers with a message and records no
    // set.
    server->setKeyingAllowed(false);
    const auto [answer, closed] =
        exchange(post(call("rig.set_ptt", param("<i4>1</i4>"))), "</methodResponse>");
    EXPECT_NE(answer.find("may not key"), std::string::npos) << answer;
    EXPECT_TRUE(sets.empty());
}

// ---- The window, the simulated radio and Python's xmlrpc.client --------------------------

class XmlRpcWindowTest : public SimulatorPanelTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that meter polling runs while the program talks to the
        // server.
        meterPolling = true;
        SimulatorPanelTest::SetUp();
        // The window's own server listens on a system-chosen port, not the stored one.
        ASSERT_TRUE(window->xmlRpcServer()->listen(0, false));
        port = window->xmlRpcServer()->port();
    }
    // The client's "step=result" lines.
    std::map<std::string, std::string> client(const QStringList& steps) {
        // Runs python3 with the client script, the port and the step names, and allows up to 60 s.
        QProcess process;
        process.start("python3", QStringList{CORVANE_XMLRPC_CLIENT, QString::number(port)} + steps);
        EXPECT_TRUE(runEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        std::map<std::string, std::string> results;
        // Splits each line at its first '='. Lines with no '=', or with '=' at position 0, are
        // skipped, and a step name that appears twice keeps its last value.
        for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
            if (const int equals = line.indexOf('='); equals > 0)
                results[line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
        return results;
    }
    int port = 0;
};

TEST_F(XmlRpcWindowTest, PythonClientReadsAndSetsTheRadio) {
    // Read before the client runs, so it is the frequency that "vfoA" reports ahead of "setA".
    const std::string tuned = std::to_string(CorvaneTestAccess::radio(*window).frequencyA.reported());
    // Ticked without applying the stored settings, which keep the server closed in tests.
    auto* sendCw = window->findChild<QCheckBox*>("ckProgramsSendCw");
    // The blocker lasts to the end of the test, so the toggled signal never fires for this tick.
    const QSignalBlocker quiet(sendCw);
    sendCw->setChecked(true);
    const auto results =
        client({"xcvr", "vfoA", "setA", "setB", "mode", "width", "pttOn", "pttOff", "smeter", "cw", "cat"});
    EXPECT_EQ(results.at("xcvr"), "FT-891");
    EXPECT_EQ(results.at("vfoA"), tuned);
    EXPECT_EQ(results.at("setA"), "7074000");
    EXPECT_EQ(results.at("setB"), "10136000");
    EXPECT_EQ(results.at("mode"), "DATA-U");
    EXPECT_EQ(results.at("width"), "2400");
    EXPECT_EQ(results.at("pttOn"), "1");
    EXPECT_EQ(results.at("pttOff"), "0");
    EXPECT_GE(std::stoi(results.at("smeter")), 0);
    EXPECT_EQ(results.at("cw"), "7");
    // "cat" gets back the radio's own answer to its read, here the 7074000 set by "setA".
    EXPECT_EQ(results.at("cat"), "FA007074000;");
    // "MD0C;" is the same mode command as in the SetModeByItsName row, and the CW text reaches the
    // radio through keyer memory 5.
    for (const char* sent : {"FA007074000;", "FB010136000;", "MD0C;", "TX1;", "TX0;", "KM5CQ TEST};", "KY5;"})
        EXPECT_TRUE(simulator.hasReceived(sent)) << sent;
    // The panel follows the radio's reports.
    EXPECT_TRUE(runEventsUntil([&] { return window->ui.VFO->text() == "7.074.000"; }, 3000))
        << window->ui.VFO->text().toStdString();
}

// Hamlib's FLRig client, the way WSJT-X, JTDX and JS8Call reach an FLRig server, reads and
// sets through the server as against flrig.
TEST_F(XmlRpcWindowTest, HamlibFlrigClient) {
    const std::string tuned = std::to_string(CorvaneTestAccess::radio(*window).frequencyA.reported());
    QProcess rigctl;
    rigctl.setWorkingDirectory(configHome.path());
    // Hamlib model 4 with the server's address. The read commands f, f, m, t, t print six lines:
    // the tuned frequency, then 7074000, then PKTUSB and 2400 from m, then 1 and 0 from the two t
    // reads.
    rigctl.start("rigctl", {"-m", "4", "-r", QString("127.0.0.1:%1").arg(port), "f", "F", "7074000", "f", "M",
                            "PKTUSB", "2400", "m", "T", "1", "t", "T", "0", "t"});
    ASSERT_TRUE(runEventsUntil([&] { return rigctl.state() == QProcess::NotRunning; }, 30000));
    // Only the last 600 characters of stderr are shown, to keep a failure message short.
    EXPECT_EQ(rigctl.exitCode(), 0) << rigctl.readAllStandardError().right(600).toStdString();
    const QStringList lines =
        QString::fromLocal8Bit(rigctl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.join('|').toStdString(), tuned + "|7074000|PKTUSB|2400|1|0");
    for (const char* sent : {"FA007074000;", "MD0C;", "TX1;", "TX0;"})
        EXPECT_TRUE(simulator.hasReceived(sent)) << sent;
}

} // namespace

namespace {

// Returns an empty string when the label is missing or hidden within the window, so "no status"
// and "hidden status" compare the same.
QString sharingStatus(Corvane& window) {
    auto* label = window.findChild<QLabel*>("lblSharingStatus");
    return label && label->isVisibleTo(&window) ? label->text() : QString();
}

// The group in the Network window: each change is stored and applied at once.
TEST_F(FrontPanelTest, SharingSettingsInTheNetworkWindow) {
    // The settings widgets live in the dialog found by its object name, even while it is not
    // shown.
    auto* dialog = window->findChild<QDialog*>("NetworkSettings");
    ASSERT_NE(dialog, nullptr);
    auto* xmlRpc = dialog->findChild<QCheckBox*>("ckXmlRpc");
    auto* port = dialog->findChild<QSpinBox*>("sbXmlRpcPort");
    auto* virtualPort = dialog->findChild<QCheckBox*>("ckVirtualPort");
    auto* path = dialog->findChild<QLineEdit*>("leVirtualPortPath");
    ASSERT_TRUE(xmlRpc && port && virtualPort && path);
    // Both services start off with newly created settings.
    EXPECT_FALSE(xmlRpc->isChecked());
    EXPECT_FALSE(window->xmlRpcServer()->isListening());
    EXPECT_FALSE(virtualPort->isChecked()) << "the virtual port is off until the operator turns it on";

    // The port is set before the box is ticked, so the server opens directly on `free`.
    const int free = freeNetworkPort();
    port->setValue(free);
    xmlRpc->setChecked(true);
    EXPECT_TRUE(window->xmlRpcServer()->isListening());
    EXPECT_EQ(window->xmlRpcServer()->port(), free);
    EXPECT_TRUE(sharingStatus(*window).contains(QString("XML-RPC: 127.0.0.1:%1").arg(free)))
        << sharingStatus(*window).toStdString();

    const QString link = configHome.filePath("ft891");
    path->setText(link);
    virtualPort->setChecked(true);
    // The link exists as soon as the box is ticked, without any separate apply step.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(sharingStatus(*window).contains("Virtual port: " + link));
    // The single settings row (id 1) holds all four values, read back as strings.
    EXPECT_TRUE(
        query("select xmlrpc_enabled, xmlrpc_port, virtual_port_enabled, virtual_port_path from "
              "sharing_settings where id = 1;") ==
        (std::vector<std::vector<std::string>>{{"1", std::to_string(free), "1", link.toStdString()}}));

    // Unticking both boxes stops the server, removes the link and hides the status label, which
    // sharingStatus then reports as empty.
    xmlRpc->setChecked(false);
    virtualPort->setChecked(false);
    EXPECT_FALSE(window->xmlRpcServer()->isListening());
    // Checks isSymLink as well as exists, because a dangling link would report false for exists.
    EXPECT_FALSE(QFileInfo(link).exists() || QFileInfo(link).isSymLink());
    EXPECT_TRUE(sharingStatus(*window).isEmpty());
}

} // namespace
