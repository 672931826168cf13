#!/usr/bin/env python3
"""Writes the shipped product catalogue (data/prodid.ini) and one parameter definition file
per product and firmware version (data/<Name>_<version>.dcf), so that every file follows the
same class layout:

  class 0  System           1.x  (row 0 model name, row 1 firmware version)
  class 1  Administration   2.x  (2.1.1 user name, 2.1.2 password)
  class 2  Network          3.x
  class 3  SNMP             4.x
  class 4  Serial Port      5.x  21 rows per port, one instance per port (class filter entry 5)
  class 5  Locating Server  6.x
  class 6  Time             7.x  (larger models only)
  the last class ends with the hidden rows.

Run it from anywhere; it rewrites the files in data/ beside this script's folder.
"""
import os
import sys

# id, name, ports, firmware versions shipped, has time class
PRODUCTS = [
    ("01", "QX400", 4, ["2.1"], False),
    ("02", "QX200", 2, ["2.1"], False),
    ("03", "QX100", 1, ["2.1"], False),
    ("04", "Brisel", 2, ["1.0"], False),
    ("50", "Ostrin", 1, ["1.4"], False),
    ("51", "Kerrow", 2, ["2.0"], False),
    ("52", "Lumat", 4, ["1.2", "1.3"], False),
    ("54", "Vessant", 8, ["2.0"], True),
    ("55", "Ferrant", 2, ["1.3"], False),
    ("80", "Norvale", 1, ["1.3"], True),
    ("81", "Pellis", 2, ["1.5"], True),
    ("82", "Quillon", 4, ["2.0"], True),
    ("90", "Sarrow", 1, ["1.1"], True),
    ("91", "Tamber", 2, ["1.0", "1.1"], True),
    ("92", "Umbral", 4, ["1.2"], True),
    ("93", "Verrin", 8, ["1.3"], True),
]

ENABLED = [(0, "Disabled"), (1, "Enabled")]


def row(type_name, label, access, size, unit="<none>", defined=(), enumeration=()):
    return dict(type=type_name, label=label, access=access, size=size, unit=unit,
                defined=list(defined), enumeration=list(enumeration))


SYSTEM = [
    row("*char", "Model_Name", "R/O", 16),
    row("*char", "Firmware_Version", "R/O", 16),
    row("*char", "Device_Name", "R/W", 32),
    row("MAC", "MAC_Address", "R/O", 6),
    row("unsigned_*char", "Serial_Number", "R/O", 16),
    row("unsigned_long", "Up_Time", "R/O", 4, "sec"),
    row("float", "Board_Temperature", "R/O", 4, "degC"),
    row("char", "Time_Zone", "R/W", 1, "hour", defined=[(0, "UTC")]),
]

ADMINISTRATION = [
    row("*char", "User_Name", "R/W", 16),
    row("*char", "Password", "R/W", 16),
    row("FLAG", "Web_Access", "R/W", 4, enumeration=ENABLED),
    row("FLAG", "Telnet_Access", "R/W", 1, enumeration=ENABLED),
    row("FLAG", "SSH_Access", "R/W", 1, enumeration=ENABLED),
    row("unsigned_char", "Login_Retries", "R/W", 1, "times", defined=[(0, "Unlimited")]),
]

NETWORK = [
    row("FLAG", "IP_Mode", "R/W", 1, enumeration=[(0, "Static"), (1, "DHCP")]),
    row("IP", "IP_Address", "R/W", 4),
    row("IP", "Subnet_Mask", "R/W", 4),
    row("IP", "Gateway", "R/W", 4),
    row("IP", "Primary_DNS", "R/W", 4),
    row("IP", "Secondary_DNS", "R/W", 4),
    row("FLAG", "Link_Speed", "R/W", 2,
        enumeration=[(0, "Auto"), (1, "10M_Half"), (2, "10M_Full"), (3, "100M_Half"), (4, "100M_Full")]),
    row("unsigned_int", "MTU", "R/W", 2, "bytes"),
]

SNMP = [
    row("FLAG", "SNMP_Agent", "R/W", 1, enumeration=ENABLED),
    row("*char", "Read_Community", "R/W", 16),
    row("*char", "Write_Community", "R/W", 16),
    row("IP", "Trap_Receiver_1", "R/W", 4),
    row("IP", "Trap_Receiver_2", "R/W", 4),
    row("*char", "Trap_Community", "R/W", 16),
    row("*char", "System_Location", "R/W", 32),
    row("*char", "System_Contact", "R/W", 32),
]

DISABLED_AT_ZERO = [(0, "Disabled")]
PORT = [
    row("*char", "Port_Alias", "R/W", 16),
    row("unsigned_long", "Baud_Rate", "R/W", 4, "bps", defined=[(0, "Auto")]),
    row("FLAG", "Data_Bits", "R/W", 1, enumeration=[(0, "5"), (1, "6"), (2, "7"), (3, "8")]),
    row("FLAG", "Parity", "R/W", 1,
        enumeration=[(0, "None"), (1, "Odd"), (2, "Even"), (3, "Mark"), (4, "Space")]),
    row("FLAG", "Stop_Bits", "R/W", 1, enumeration=[(0, "1"), (1, "1.5"), (2, "2")]),
    row("FLAG", "Flow_Control", "R/W", 1,
        enumeration=[(0, "None"), (1, "XON/XOFF"), (2, "RTS/CTS"), (3, "DTR/DSR")]),
    row("FLAG", "Interface", "R/W", 1,
        enumeration=[(0, "RS232"), (1, "RS422"), (2, "RS485_2-wire"), (3, "RS485_4-wire")]),
    row("FLAG", "Host_Mode", "R/W", 1,
        enumeration=[(0, "TCP"), (1, "TCP_Client"), (2, "UDP"), (3, "Disabled")]),
    row("int", "Local_TCP_Port", "R/W", 2),
    row("IP", "Remote_Host", "R/W", 4),
    row("int", "Remote_Port", "R/W", 2),
    row("int", "Inactivity_Timeout", "R/W", 2, "sec", defined=DISABLED_AT_ZERO),
    row("unsigned_int", "Packet_Delimiter_Time", "R/W", 2, "ms", defined=DISABLED_AT_ZERO),
    row("unsigned_char", "Delimiter_1", "R/W", 1, defined=[(0, "None")]),
    row("unsigned_char", "Delimiter_2", "R/W", 1, defined=[(0, "None")]),
    row("unsigned_char", "Max_Connections", "R/W", 1),
    row("long", "Keep-alive_Interval", "R/W", 4, "sec", defined=DISABLED_AT_ZERO),
    row("FLAG", "Telnet_Negotiation", "R/W", 1, enumeration=ENABLED),
    row("int", "Force_Transmit_Time", "R/W", 2, "ms", defined=DISABLED_AT_ZERO),
    row("FLAG", "Buffer_On_Connect", "R/W", 1, enumeration=[(0, "Keep"), (1, "Flush")]),
    row("unsigned_long", "Serial_Buffer_Size", "R/O", 4, "bytes"),
]
assert len(PORT) == 21

LOCATING = [
    row("FLAG", "Locating_Report", "R/W", 1, enumeration=ENABLED),
    row("IP", "Server_Address", "R/W", 4),
    row("int", "Server_Port", "R/W", 2),
    row("long", "Report_Interval", "R/W", 4, "sec", defined=[(0, "Once")]),
]

TIME = [
    row("FLAG", "Time_Source", "R/W", 1, enumeration=[(0, "Local"), (1, "NTP")]),
    row("IP", "NTP_Server", "R/W", 4),
    row("unsigned_long", "Sync_Interval", "R/W", 4, "min"),
]

HIDDEN = [
    row("*int", "Reserved", "HIDDEN", 2),
    row("unsigned_*int", "Reserved", "HIDDEN", 2),
    row("*long", "Reserved", "HIDDEN", 4),
    row("unsigned_*long", "Reserved", "HIDDEN", 4),
    row("*float", "Reserved", "HIDDEN", 4),
]


def classes_for(ports, has_time):
    """(identifier prefix, class path, rows, instances) in file order."""
    layout = [
        (1, "System", SYSTEM, 1),
        (2, "Administration", ADMINISTRATION, 1),
        (3, "Network", NETWORK, 1),
        (4, "SNMP", SNMP, 1),
        (5, "Serial_Port/[inst]", PORT, ports),
        (6, "Locating_Server", LOCATING, 1),
    ]
    if has_time:
        layout.append((7, "Time", TIME, 1))
    prefix, path, rows, instances = layout[-1]
    layout[-1] = (prefix, path, rows + HIDDEN, instances)
    return layout


def entry_text(ident, path, r):
    # ".0" stands for the instance: the loader numbers it 1 (single instance) or per port.
    lines = ["\t".join([ident, r["type"], path, r["label"], r["access"], str(r["size"]), r["unit"],
                        str(len(r["defined"]))]) + "\t\n"]
    if r["defined"]:
        lines.append("\t===== Defined Values =====  \n")
        lines += [f"\t[{number}]\t{name} \n" for number, name in r["defined"]]
    if r["type"] == "FLAG":
        lines.append(f"\t===== Enumeration =====  size :\t {len(r['enumeration'])}\n")
        lines += [f"\t[{number:02d}]\t{name} \n" for number, name in r["enumeration"]]
    return "".join(lines)


def definition_text(name, version, ports, has_time):
    out = ["\n<version>\n", f"1.0\t{name}\t{version}\n", "<common>\n"]
    layout = classes_for(ports, has_time)
    start = 0
    params = []
    for number in range(10):
        if number < len(layout):
            prefix, path, rows, instances = layout[number]
            end = start + len(rows) - 1
            out.append(f"Class \t{number} \tinstance = {instances} \tstart = {start} \tend = {end}\n")
            start += len(rows) * instances
            params += [entry_text(f"{prefix}.0.{index}", path, r) for index, r in enumerate(rows, start=1)]
        else:
            out.append(f"Class \t{number} \tinstance = 0 \tstart = 0 \tend = -1\n")
    out.append("<parameters>\n")
    out += params
    out.append("<END>\n")
    return "".join(out)


def catalogue_text():
    return "".join(f"\n[{index}]\nName : {name} \nID : {pid}\n"
                   for index, (pid, name, _, _, _) in enumerate(PRODUCTS, start=1))


def main():
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    with open(os.path.join(data, "prodid.ini"), "w", newline="\n") as f:
        f.write(catalogue_text())
    for pid, name, ports, versions, has_time in PRODUCTS:
        for version in versions:
            with open(os.path.join(data, f"{name}_{version}.dcf"), "w", newline="\n") as f:
                f.write(definition_text(name, version, ports, has_time))
    return 0


if __name__ == "__main__":
    sys.exit(main())
