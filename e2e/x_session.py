"""A second client of the X server beside the program: XTEST keys and
clicks, the window manager's ping, the program's windows and the owners of
the X selections, read with python-xlib.
"""

import select
import time

from Xlib import X, XK, display as xdisplay, error as xerror
from Xlib.protocol import event as xevent

from polling import TIMEOUT, Failure

# Seconds the window may take to answer a ping: the limit of every wait
# (polling.py), as a window that hangs never answers and a busy machine can
# take seconds to.
PING_LIMIT = TIMEOUT
BOX_PATIENCE = 25        # steps a box or menu may stay open before Return/Escape
BOX_PATIENCE_S = 1.0     # ... and seconds


class XSession:
    """A second client of the X server: sends XTEST input, pings the window
    and watches which windows of the program are open."""

    MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}

    def __init__(self, name, pid, main):
        self.d = xdisplay.Display(name)
        self.d.set_error_handler(lambda *_: None)   # windows vanish under queries
        if not self.d.query_extension("XTEST"):
            raise Failure("the X server has no XTEST")
        self.root = self.d.screen().root
        # Qt sends its answer to a ping to the root window for StructureNotify.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask
                                    | X.PropertyChangeMask)
        self.atoms = {name: self.d.intern_atom(name) for name in (
            "WM_PROTOCOLS", "_NET_WM_PING", "_NET_WM_PID", "_NET_CLIENT_LIST",
            "_NET_ACTIVE_WINDOW", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
            "CLIPBOARD", "PRIMARY")}
        # A window of our own, never mapped, that the window manager is asked
        # to give frame extents to: see wm_sync().
        self.probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                             event_mask=X.PropertyChangeMask)
        self.synced = False
        self.pid = pid
        self.main = main
        self.ended = None          # a function true once the program has ended, if set
        self.pongs = set()
        self.stamp = 0x5000_0000
        self.pids = {}             # window -> _NET_WM_PID, or None
        self.clients_dirty = True
        self.boxes = {}            # open message boxes -> (step, time) first seen
        self.popups = {}           # open menus -> (step, time) first seen
        self.boxes_seen = 0
        self.popups_seen = 0
        self.step = 0

    # input

    def keycode(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise Failure(f"no key for {name!r} on this X server")
        return code

    def key(self, combo):
        *mods, name = combo.split("+")
        codes = [self.keycode(self.MODIFIERS[m]) for m in mods] + [self.keycode(name)]
        for code in codes:
            self.d.xtest_fake_input(X.KeyPress, code)
        for code in reversed(codes):
            self.d.xtest_fake_input(X.KeyRelease, code)
        self.d.sync()

    def click(self, x, y, button=1, times=1):
        self.d.xtest_fake_input(X.MotionNotify, x=x, y=y)
        for _ in range(times):
            self.d.xtest_fake_input(X.ButtonPress, button)
            self.d.xtest_fake_input(X.ButtonRelease, button)
        self.d.sync()

    def client_rect(self):
        at = self.root.translate_coords(self.d.create_resource_object("window", self.main), 0, 0)
        geometry = self.d.create_resource_object("window", self.main).get_geometry()
        return at.x, at.y, geometry.width, geometry.height

    def activate(self, wid):
        message = xevent.ClientMessage(
            window=self.d.create_resource_object("window", wid),
            client_type=self.atoms["_NET_ACTIVE_WINDOW"], data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask
                             | X.SubstructureNotifyMask)
        self.d.sync()

    def active(self):
        value = self.root.get_full_property(self.atoms["_NET_ACTIVE_WINDOW"], X.AnyPropertyType)
        return value.value[0] if value and len(value.value) else 0

    def selection_owner(self, selection):
        return self.d.get_selection_owner(self.atoms[selection.upper()])

    # the window manager's ping

    def ping(self):
        """Sends _NET_WM_PING to the main window; returns the seconds its
        answer took, or None after PING_LIMIT or once self.ended() is true."""
        self.stamp += 1
        stamp = self.stamp
        window = self.d.create_resource_object("window", self.main)
        message = xevent.ClientMessage(
            window=window, client_type=self.atoms["WM_PROTOCOLS"],
            data=(32, [self.atoms["_NET_WM_PING"], stamp, self.main, 0, 0]))
        started = time.monotonic()
        window.send_event(message, event_mask=X.NoEventMask)
        self.d.flush()
        while stamp not in self.pongs:
            left = started + PING_LIMIT - time.monotonic()
            if left <= 0 or (self.ended and self.ended()):
                return None
            if not self.d.pending_events():
                select.select([self.d.fileno()], [], [], min(left, 0.05))
            self.take_events()
        self.pongs.discard(stamp)
        return time.monotonic() - started

    def sync(self):
        """Waits until the program has handled all the input sent so far and
        the window manager has taken in the windows it opened or closed.
        Returns the times the two pings took, None for one unanswered.

        Qt answers a ping as soon as it reads it, and hands the key events
        read with it to the widgets just after: the first answer can come
        before those keys are handled, the second cannot."""
        times = [self.ping()]
        if times[0] is not None:
            times.append(self.ping())
        if None not in times:
            self.wm_sync()
        return times

    def wm_sync(self):
        """Waits until the window manager has handled every request made
        before this call: it handles them in order, and answers a request for
        frame extents by setting a property on the asking window. After a
        sync, so a box that the program has asked to show is managed (and in
        the client list) or gone."""
        self.synced = False
        message = xevent.ClientMessage(window=self.probe,
                                       client_type=self.atoms["_NET_REQUEST_FRAME_EXTENTS"],
                                       data=(32, [0, 0, 0, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask
                             | X.SubstructureNotifyMask)
        self.d.flush()
        deadline = time.monotonic() + PING_LIMIT
        while not self.synced:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"the window manager did not answer within {PING_LIMIT} s")
            if not self.d.pending_events():
                select.select([self.d.fileno()], [], [], min(left, 0.05))
            self.take_events()

    # the program's windows

    def take_events(self):
        while self.d.pending_events():
            e = self.d.next_event()
            if e.type == X.ClientMessage and e.window.id == self.root.id:
                _, data = e.data
                if e.client_type == self.atoms["WM_PROTOCOLS"] and \
                        data[0] == self.atoms["_NET_WM_PING"]:
                    self.pongs.add(data[1])
            elif e.type == X.PropertyNotify and e.atom == self.atoms["_NET_CLIENT_LIST"]:
                self.clients_dirty = True
            elif e.type == X.PropertyNotify and e.window.id == self.probe.id:
                self.synced = True
            elif e.type == X.MapNotify and e.override:
                if self.pid_of(e.window.id) == self.pid and e.window.id not in self.popups:
                    self.popups[e.window.id] = (self.step, time.monotonic())
                    self.popups_seen += 1
            elif e.type in (X.UnmapNotify, X.DestroyNotify):
                self.popups.pop(e.window.id, None)
                if e.type == X.DestroyNotify:
                    self.pids.pop(e.window.id, None)

    def pid_of(self, wid):
        if wid not in self.pids:
            try:
                window = self.d.create_resource_object("window", wid)
                value = window.get_full_property(self.atoms["_NET_WM_PID"], X.AnyPropertyType)
                self.pids[wid] = value.value[0] if value and len(value.value) else None
            except xerror.XError:
                return None
        return self.pids[wid]

    def update(self):
        """Takes in the server's events; refreshes the open message boxes."""
        self.take_events()
        if not self.clients_dirty:
            return
        self.clients_dirty = False
        value = self.root.get_full_property(self.atoms["_NET_CLIENT_LIST"], X.AnyPropertyType)
        clients = list(value.value) if value else []
        open_now = {w for w in clients if w != self.main and self.pid_of(w) == self.pid}
        for wid in list(self.boxes):
            if wid not in open_now:
                del self.boxes[wid]
        for wid in open_now - set(self.boxes):
            self.boxes[wid] = (self.step, time.monotonic())
            self.boxes_seen += 1

    def overdue(self, opened):
        step, at = opened
        return self.step - step >= BOX_PATIENCE and time.monotonic() - at >= BOX_PATIENCE_S
