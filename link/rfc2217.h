#pragma once

// The client's side of a serial port served over telnet with the COM-PORT-OPTION (RFC 2217),
// as ser2net serves one: the data bytes are cut out of the telnet stream, the 0xFF data bytes
// are doubled going out and undoubled coming in, the server's option requests are answered,
// and the port's speed, framing, flow control and modem lines are set by subnegotiation.
// No sockets here: the caller feeds what arrived and sends what it is given.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Rfc2217 {

// The serial settings the client asks for. Corvane's CAT line: 8N1, no flow control, DTR
// and RTS raised as the system raises them when it opens a local port.
struct PortSettings {
    std::uint32_t baudRate = 4800;
    std::uint8_t dataSize = 8;
    enum class Parity : std::uint8_t {
        None = 1,
        Odd = 2,
        Even = 3,
        Mark = 4,
        Space = 5
    } parity = Parity::None;
    enum class StopSize : std::uint8_t { One = 1, Two = 2, OneAndHalf = 3 } stopSize = StopSize::One;
    bool dtr = true;
    bool rts = true;
};

// Whether the server takes the COM-PORT-OPTION.
enum class Agreement : std::uint8_t { Pending, Accepted, Refused };

// What the server reported back for the settings asked (0 where it has not yet).
struct Reported {
    std::uint32_t baudRate = 0;
    std::uint8_t dataSize = 0, parity = 0, stopSize = 0, flowControl = 0;
};

class Session {
public:
    explicit Session(PortSettings settings) : wanted(settings) {}

    // What the client sends first, on a fresh connection: its offer of the option.
    std::string start();
    // The bytes that arrived from the server: the data in them is appended to `data`, and what
    // the protocol needs sent back (answers to option requests, the settings once the option
    // is agreed) to `reply`. A stream cut anywhere (even inside a command) is taken up where
    // it stopped on the next call.
    void receive(std::string_view bytes, std::string& data, std::string& reply);
    // Data for the server: 0xFF doubled.
    static std::string escape(std::string_view data);
    // A new speed: the subnegotiation that sets it once the option is agreed, else nothing
    // (the speed then goes out with the others when the server agrees).
    std::string setBaudRate(std::uint32_t baudRate);

    Agreement agreement() const { return agreed; }
    const Reported& reported() const { return serverReported; }
    const PortSettings& settings() const { return wanted; }

    // Telnet and option numbers (RFC 854, 856, 858, 2217).
    static constexpr unsigned char SE = 240, SB = 250, WILL = 251, WONT = 252, DO = 253, DONT = 254,
                                   IAC = 255;
    static constexpr unsigned char binary = 0, echo = 1, suppressGoAhead = 3, comPort = 44;
    // COM-PORT-OPTION commands, client to server; the server answers each with it plus 100.
    static constexpr unsigned char setBaud = 1, setDataSize = 2, setParity = 3, setStopSize = 4,
                                   setControl = 5;
    // SET-CONTROL values.
    static constexpr unsigned char noFlowControl = 1, dtrOn = 8, dtrOff = 9, rtsOn = 11, rtsOff = 12;
    static constexpr unsigned char serverOffset = 100;

private:
    void onOption(unsigned char verb, unsigned char option, std::string& reply);
    void onSubnegotiation(std::string& reply);
    std::string allSettings() const;
    static std::string command(unsigned char code, std::string_view value);

    enum class State : std::uint8_t { Data, Iac, Option, Sub, SubIac };
    // Where an option stands on each side: not asked, on, off.
    enum class Side : std::uint8_t { Unasked, Asking, On, Off };

    PortSettings wanted;
    Agreement agreed = Agreement::Pending;
    Reported serverReported;
    State state = State::Data;
    unsigned char verb = 0;
    std::string sub;
    std::array<Side, 256> ours{}, theirs{};
};

} // namespace Rfc2217
