"""A Wayland socket that relays each client's connection to the compositor.

It reads the requests that go by far enough to know the client's toplevel
windows (xdg-shell), their titles and application ids, and it can send a
window the compositor's own "close" event: what a Wayland desktop sends when
a person closes the window from its title bar or task bar. The headless
compositor the tests use has no input devices, so nothing else can close a
window there.

Only the messages needed for that are decoded; every byte and file
descriptor is passed on unchanged and in order.
"""

import array
import os
import socket
import struct
import threading

HEADER = struct.Struct("=II")  # object id; message size << 16 | opcode
MAX_FDS = 28                   # libwayland's limit per message batch

# Request opcodes of the interfaces that lead to a toplevel window.
DISPLAY_ID = 1
DISPLAY_GET_REGISTRY = 1
REGISTRY_BIND = 0
WM_BASE_GET_XDG_SURFACE = 2
XDG_SURFACE_GET_TOPLEVEL = 1
TOPLEVEL_DESTROY = 0
TOPLEVEL_SET_TITLE = 2
TOPLEVEL_SET_APP_ID = 3
# The compositor's event.
TOPLEVEL_CLOSE_EVENT = 1


def read_string(body, offset):
    """A Wayland string argument at offset: (text, offset after it)."""
    (length,) = struct.unpack_from("=I", body, offset)
    offset += 4
    text = body[offset:offset + max(length - 1, 0)].decode("utf-8", "replace")
    return text, offset + (length + 3) // 4 * 4


def complete_messages(buffer):
    """The length of the whole messages at the start of buffer."""
    end = 0
    while len(buffer) - end >= HEADER.size:
        size = HEADER.unpack_from(buffer, end)[1] >> 16
        if size < HEADER.size or len(buffer) - end < size:
            break
        end += size
    return end


def receive(sock):
    """Bytes and file descriptors from sock; empty bytes at the end."""
    fds = array.array("i")
    data, ancillary, _, _ = sock.recvmsg(65536, socket.CMSG_SPACE(MAX_FDS * fds.itemsize))
    for level, kind, payload in ancillary:
        if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
            fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
    return data, list(fds)


def send(sock, data, fds):
    ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))] if fds else []
    sent = sock.sendmsg([data], ancillary)
    if sent < len(data):
        sock.sendall(data[sent:])
    for fd in fds:
        os.close(fd)


class Toplevel:
    def __init__(self, connection, object_id):
        self.connection = connection
        self.object_id = object_id
        self.title = ""
        self.app_id = ""


class Connection:
    """One client's connection: the client's socket and the compositor's."""

    def __init__(self, relay, client, compositor_path):
        self.relay = relay
        self.client = client
        self.compositor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.compositor.connect(compositor_path)
        self.to_client = threading.Lock()
        self.registries, self.wm_bases, self.xdg_surfaces = set(), set(), set()
        for target in (self._requests, self._events):
            threading.Thread(target=target, daemon=True).start()

    def _requests(self):
        pending = b""
        try:
            while True:
                data, fds = receive(self.client)
                if not data:
                    break
                send(self.compositor, data, fds)
                pending += data
                end = complete_messages(pending)
                for offset in self._offsets(pending[:end]):
                    self._read_request(pending, offset)
                pending = pending[end:]
        except OSError:
            pass
        self._close()

    def _events(self):
        pending, fds = b"", []
        try:
            while True:
                data, more_fds = receive(self.compositor)
                if not data:
                    break
                pending += data
                fds += more_fds
                end = complete_messages(pending)
                if end:
                    with self.to_client:
                        send(self.client, pending[:end], fds)
                    pending, fds = pending[end:], []
        except OSError:
            pass
        self._close()

    @staticmethod
    def _offsets(messages):
        offset = 0
        while offset < len(messages):
            yield offset
            offset += HEADER.unpack_from(messages, offset)[1] >> 16

    def _read_request(self, buffer, offset):
        object_id, word = HEADER.unpack_from(buffer, offset)
        opcode, body = word & 0xFFFF, buffer[offset + HEADER.size:offset + (word >> 16)]
        if object_id == DISPLAY_ID and opcode == DISPLAY_GET_REGISTRY:
            self.registries.add(struct.unpack_from("=I", body)[0])
        elif object_id in self.registries and opcode == REGISTRY_BIND:
            interface, at = read_string(body, 4)
            if interface == "xdg_wm_base":
                self.wm_bases.add(struct.unpack_from("=I", body, at + 4)[0])
        elif object_id in self.wm_bases and opcode == WM_BASE_GET_XDG_SURFACE:
            self.xdg_surfaces.add(struct.unpack_from("=I", body)[0])
        elif object_id in self.xdg_surfaces and opcode == XDG_SURFACE_GET_TOPLEVEL:
            new_id = struct.unpack_from("=I", body)[0]
            with self.relay.lock:
                self.relay.toplevels[(self, new_id)] = Toplevel(self, new_id)
        else:
            with self.relay.lock:
                toplevel = self.relay.toplevels.get((self, object_id))
                if toplevel is None:
                    return
                if opcode == TOPLEVEL_SET_TITLE:
                    toplevel.title = read_string(body, 0)[0]
                elif opcode == TOPLEVEL_SET_APP_ID:
                    toplevel.app_id = read_string(body, 0)[0]
                elif opcode == TOPLEVEL_DESTROY:
                    del self.relay.toplevels[(self, object_id)]

    def send_close(self, object_id):
        with self.to_client:
            self.client.sendall(HEADER.pack(object_id, HEADER.size << 16 | TOPLEVEL_CLOSE_EVENT))

    def _close(self):
        for sock in (self.client, self.compositor):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


class WaylandRelay:
    """Listens on runtime_dir/name and relays each client to compositor_name."""

    def __init__(self, runtime_dir, name, compositor_name):
        self.name = name
        self.lock = threading.Lock()
        self.toplevels = {}
        self._compositor_path = os.path.join(runtime_dir, compositor_name)
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(os.path.join(runtime_dir, name))
        self._listener.listen()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            Connection(self, client, self._compositor_path)

    def windows(self):
        """The toplevel windows the clients have made, as (title, app id)."""
        with self.lock:
            return [(t.title, t.app_id) for t in self.toplevels.values()]

    def close_window(self, title):
        """Sends the close event to every toplevel window with that title;
        returns how many there were."""
        with self.lock:
            chosen = [t for t in self.toplevels.values() if t.title == title]
        for toplevel in chosen:
            toplevel.connection.send_close(toplevel.object_id)
        return len(chosen)

    def stop(self):
        self._listener.close()
