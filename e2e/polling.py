"""Waiting for a state: every wait of the end-to-end scripts polls for the
state it needs, with a limit (TIMEOUT, or CPFCNPJ_E2E_TIMEOUT in the
environment) that holds on a slow, busy machine: a limit only costs time
when a test fails anyway.
"""

import os
import time

from gi.repository import GLib

TIMEOUT = float(os.environ.get("CPFCNPJ_E2E_TIMEOUT", "60"))  # seconds for any one state


class Failure(AssertionError):
    pass


def pump():
    """Lets the accessibility library take in the events it has been sent."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(what, probe, timeout=None):
    """Calls probe until it returns something true; returns that. A Failure
    the probe raises (the process it waits for ended, say) ends the wait at
    once; other errors (the accessibility tree changing under a query) are
    tried again."""
    deadline = time.monotonic() + (TIMEOUT if timeout is None else timeout)
    last_error = None
    while True:
        pump()
        try:
            value = probe()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise Failure(f"timed out waiting for {what}{detail}")
        time.sleep(0.02)


def expect(what, got, want):
    if got != want:
        raise Failure(f"{what}: got {got!r}, want {want!r}")
