#!/usr/bin/env python3
"""A stand-in for the desktop portal's file chooser, on a test's own session bus.

    fake_portal.py ANSWER_FILE CALL_LOG [SECONDS]

Owns org.freedesktop.portal.Desktop and serves
org.freedesktop.portal.FileChooser's OpenFile and SaveFile at
/org/freedesktop/portal/desktop, as xdg-desktop-portal does on GNOME and KDE.
Each call appends one line to CALL_LOG ("OpenFile PARENT_WINDOW TITLE") and
is answered with what ANSWER_FILE holds then: a path is the file the user
chose, an empty or missing file a cancelled dialog. The answer comes SECONDS
after the call (0 by default), as a user takes a moment to choose, and the
way the portal's does: the call returns a Request object's path, and that
object then emits org.freedesktop.portal.Request.Response (0 and the chosen
"uris", or 1 for a cancel).

The Response is addressed to the caller. SDL subscribes to it only once the
call has returned, so a broadcast sent at once could pass before the
subscription; one addressed to the caller reaches it regardless.
"""

import sys
import urllib.parse

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
OBJECT_PATH = "/org/freedesktop/portal/desktop"
FILE_CHOOSER = "org.freedesktop.portal.FileChooser"
REQUEST = "org.freedesktop.portal.Request"


class FileChooser(dbus.service.Object):
    def __init__(self, bus, answer_file, call_log, delay):
        super().__init__(bus, OBJECT_PATH)
        self.bus = bus
        self.answer_file = answer_file
        self.call_log = call_log
        self.delay_ms = int(delay * 1000)

    def answer(self, method, parent_window, title, options, sender):
        with open(self.call_log, "a", encoding="utf-8") as log:
            log.write(f"{method} {parent_window or '-'} {title}\n")
        # The Request's path as the portal makes it: the caller's unique name
        # without its ':' and with '.' as '_', then the caller's token.
        caller = sender[1:].replace(".", "_")
        token = str(options.get("handle_token", "t"))
        request = f"{OBJECT_PATH}/request/{caller}/{token}"
        try:
            with open(self.answer_file, encoding="utf-8") as answer:
                chosen = answer.read().strip()
        except FileNotFoundError:
            chosen = ""
        # After this call's reply has gone out.
        GLib.timeout_add(self.delay_ms, self.respond, request, sender, chosen)
        return dbus.ObjectPath(request)

    def respond(self, request, sender, chosen):
        signal = dbus.lowlevel.SignalMessage(request, REQUEST, "Response")
        signal.set_destination(sender)
        if chosen:
            uri = "file://" + urllib.parse.quote(chosen)
            results = dbus.Dictionary({"uris": dbus.Array([uri], signature="s")}, signature="sv")
            signal.append(dbus.UInt32(0), results)
        else:
            signal.append(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
        self.bus.send_message(signal)
        return False

    @dbus.service.method(FILE_CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
    def OpenFile(self, parent_window, title, options, sender=None):
        return self.answer("OpenFile", parent_window, title, options, sender)

    @dbus.service.method(FILE_CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
    def SaveFile(self, parent_window, title, options, sender=None):
        return self.answer("SaveFile", parent_window, title, options, sender)

    # The interface's version, as a real portal has it; SDL 3.2 does not ask.
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == FILE_CHOOSER and name == "version":
            return dbus.UInt32(4)
        raise dbus.exceptions.DBusException(
            f"no property {interface}.{name}", name="org.freedesktop.DBus.Error.UnknownProperty"
        )

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == FILE_CHOOSER:
            return dbus.Dictionary({"version": dbus.UInt32(4)}, signature="sv")
        return dbus.Dictionary({}, signature="sv")


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: fake_portal.py ANSWER_FILE CALL_LOG [SECONDS]")
    delay = float(sys.argv[3]) if len(sys.argv) == 4 else 0.0
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    chooser = FileChooser(bus, sys.argv[1], sys.argv[2], delay)
    # The test waits for the name on the bus before it starts the program.
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, chooser


if __name__ == "__main__":
    main()
