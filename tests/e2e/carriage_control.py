"""The console's carriage control, as both fixture generators model it.

Column 1 of a record is not shown but moves the line; a shown line is ended
only by the next record, the prompt, the stop message or the end of the run.
This is standard output when it is not a terminal: the output keeps its own
line state, and console reads send nothing into it.
"""

CR, LF, FF, BS = "\r", "\n", "\f", "\b"
CRLF = CR + LF

FILE_NAME_PROMPT = "File name missing or blank - please enter file name" + CRLF + "UNIT %d? "


class Console:
    def __init__(self):
        self.bytes = ""
        self.line_open = False

    def record(self, rec):
        if rec == "":
            rec = " "
        c = rec[0]
        if c == "1":
            before = CRLF + FF + BS + " " + CR
        elif c == "0":
            before = CRLF + CRLF if self.line_open else CRLF
        elif c == "+":
            before = CR
        else:
            before = CRLF if self.line_open else ""
        self.bytes += before + rec[1:]
        self.line_open = True

    def records(self, recs):
        for r in recs:
            self.record(r)

    def _end_open_line(self):
        # The line is ended on the screen, but still counts as open.
        if self.line_open:
            self.bytes += CRLF

    def prompt(self, unit):
        self._end_open_line()
        self.bytes += FILE_NAME_PROMPT % unit

    def stop(self):
        self._end_open_line()
        self.bytes += "Stop - Program terminated." + CRLF
        return self.close()

    def close(self):
        """The end of the run; returns every byte of the output."""
        self._end_open_line()
        return self.bytes
