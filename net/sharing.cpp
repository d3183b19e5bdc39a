#include "net/sharing.h"
#include "net/net_server.h"
#include "net/radio_reads.h"
#include "net/xmlrpc_server.h"
#include "vport/virtual_port.h"

#include <QMainWindow>

Sharing::Sharing(Radio::RadioState& radio, sqlite3* database, Host host, QMainWindow* window)
    : QObject(window), radio(radio), database(database), host(std::move(host)), window(window) {
    startNetworkServer();
    startSharing();
}

// The servers go while the window's port is still there: a program's key-up does not outlive
// the window, nor does a client still holding PTT leave the radio transmitting.
Sharing::~Sharing() {
    if (vport)
        releaseVirtualPort("the program closes");
    // The reads first: what waits in them calls back into the port and the server.
    delete radioReads;
    radioReads = nullptr;
    delete vport;
    vport = nullptr;
    delete xmlRpc;
    xmlRpc = nullptr;
    delete netServer;
    netServer = nullptr;
}

QString& Sharing::catPortForThisRun() {
    static QString path;
    return path;
}
