"""The child processes of an end-to-end script. Every process started through
Processes is ended by its id when the script ends (run_scenes), also on
SIGTERM from a test runner that gives up.
"""

import subprocess


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


class Processes:
    """The processes a script started; stop() ends them all by their ids."""

    def __init__(self):
        self.started = []
        self.lasting = set()   # the desktop's own, which outlive a scene

    def start(self, args, env, lasting=False, **kwargs):
        """Starts `args`; stdin and stdout on /dev/null and stderr a text pipe,
        unless `kwargs` say otherwise. A lasting process is the desktop's:
        end_scene() leaves it running."""
        for stream, default in (("stdin", subprocess.DEVNULL), ("stdout", subprocess.DEVNULL),
                                ("stderr", subprocess.PIPE)):
            kwargs.setdefault(stream, default)
        kwargs.setdefault("text", True)
        process = subprocess.Popen(args, env=env, **kwargs)
        self.started.append(process)
        if lasting:
            self.lasting.add(process)
        return process

    def add(self, process):
        """Takes a process started elsewhere into the ones stopped at the end."""
        self.started.append(process)
        return process

    @staticmethod
    def end(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def end_scene(self, mark):
        """Ends what a scene started after `mark` (len(started) at its start)
        and left running, such as a program it did not get to close."""
        for process in reversed(self.started[mark:]):
            if process not in self.lasting:
                self.end(process)

    def stop(self):
        for process in reversed(self.started):
            self.end(process)
