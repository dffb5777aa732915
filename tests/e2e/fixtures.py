"""What the generators of end-to-end cases that take their inputs from a
model and their expected outputs from the program share: the lines of a
file, the columns of a fixed-width line, and the folder of one case (see
run_case.sh for what a folder holds).
"""
import os
import shutil


def text(lines, end="\n"):
    """The lines, each ended by `end`."""
    return "".join(line + end for line in lines)


def with_columns(line, column, value):
    """The line with `value` over its columns from `column` on (the first
    column is 1), as a layout table numbers them."""
    return line[:column - 1] + value + line[column - 1 + len(value):]


def write_case(folder, args, files, stdin=None, setup=None, redirect=None, absent=(), fresh=False):
    """Writes the inputs of one case: args, files/ (text is ASCII, bytes go
    as they are), and stdin, setup, redirect and absent when given, each
    file exactly as given. With `fresh` the folder is removed first, its
    recorded outputs with it; otherwise what else it holds is kept."""
    if fresh and os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "files"), exist_ok=True)
    with open(os.path.join(folder, "args"), "w") as f:
        f.write(text(args))
    for file_name, data in files.items():
        with open(os.path.join(folder, "files", file_name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("ascii"))
    extras = (("stdin", stdin), ("setup", setup), ("redirect", redirect),
              ("absent", text(absent) if absent else None))
    for extra, data in extras:
        if data is not None:
            with open(os.path.join(folder, extra), "w") as f:
                f.write(data)
