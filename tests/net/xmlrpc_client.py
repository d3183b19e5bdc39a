#!/usr/bin/env python3
"""A program that speaks XML-RPC to Corvane, as fldigi or Hamlib's FLRig radio does, with
Python's standard client. Runs the named steps against 127.0.0.1:PORT and prints one line
"step=result" for each; a set is followed by reads until the radio shows it (or 5 s)."""
import sys
import time
import xmlrpc.client

port, steps = int(sys.argv[1]), sys.argv[2:]
rig = xmlrpc.client.ServerProxy(f"http://127.0.0.1:{port}")


def until(read, wanted):
    """Reads until the value is `wanted` (a set reaches the radio and comes back in its report)."""
    deadline = time.monotonic() + 5
    value = read()
    while value != wanted and time.monotonic() < deadline:
        time.sleep(0.02)
        value = read()
    return value


def smeter():
    deadline = time.monotonic() + 5
    while True:
        try:
            return rig.rig.get_smeter()
        except xmlrpc.client.Fault:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


STEPS = {
    "version": lambda: rig.main.get_version(),
    "xcvr": lambda: rig.rig.get_xcvr(),
    "vfoA": lambda: rig.rig.get_vfoA(),
    "setA": lambda: (rig.rig.set_vfoA(7074000.0), until(rig.rig.get_vfoA, "7074000"))[1],
    "setB": lambda: (rig.rig.set_vfoB(10136000.0), until(rig.rig.get_vfoB, "10136000"))[1],
    "setVfo": lambda: (rig.rig.set_vfo(14074000.0), until(rig.rig.get_vfo, "14074000"))[1],
    "mode": lambda: (rig.rig.set_mode("DATA-U"), until(rig.rig.get_mode, "DATA-U"))[1],
    "width": lambda: (rig.rig.set_bw(2400), until(lambda: rig.rig.get_bw()[0], "2400"))[1],
    "pttOn": lambda: (rig.rig.set_ptt(1), until(rig.rig.get_ptt, 1))[1],
    "pttOff": lambda: (rig.rig.set_ptt(0), until(rig.rig.get_ptt, 0))[1],
    "smeter": smeter,
    "cw": lambda: rig.rig.cwio_text("CQ TEST"),
    "cat": lambda: rig.rig.cat_string("FA;"),
    "modes": lambda: ",".join(rig.rig.get_modes()),
}

for step in steps:
    try:
        print(f"{step}={STEPS[step]()}", flush=True)
    except xmlrpc.client.Fault as fault:
        print(f"{step}=fault {fault.faultCode} {fault.faultString}", flush=True)
