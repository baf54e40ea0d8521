#pragma once

#include <xcb/xcb.h>

// The X connection of Qt's xcb platform, and atoms on it, for the files
// that talk to the X server beside Qt (*_x11.cpp).

// Qt's X connection, or none where Qt runs on another platform.
[[nodiscard]] xcb_connection_t* X11Connection();

// The atom named `name` (a NUL-terminated name), made if the X server has
// none of that name yet, so that a reader set up before the first writer
// knows the atom it will write. XCB_ATOM_NONE when the server gives no
// reply.
[[nodiscard]] xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);
