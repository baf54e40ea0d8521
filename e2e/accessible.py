"""AT-SPI look-ups: the accessibility tree as a screen reader reads it.
Nothing is cached between calls: each reads the live tree.
"""

import pyatspi

from polling import Failure


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def find_all(root, predicate):
    found, stack = [], [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if predicate(node):
            found.append(node)
        stack.extend(reversed(children(node)))
    return found


def find(root, role, name):
    matches = find_all(root, lambda a: a.getRole() == role and a.name == name)
    if len(matches) != 1:
        raise Failure(f"{len(matches)} objects of role {role} named {name!r}")
    return matches[0]


def has_state(accessible, state):
    return accessible.getState().contains(state)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def caret_of(accessible):
    return accessible.queryText().caretOffset


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height
