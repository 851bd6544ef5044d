"""Uses the real window as a screen reader user would, through the accessibility bus (AT-SPI).

Checks the role and name of every control, reads the macro table as a screen reader reads it
(its name, its column headers, each row's macro, each value cell's description), types the values
into the cells' editors through their editable-text interface, toggles the options and presses
the buttons through their accessible actions, answers the question, the directory chooser and the
report through the dialogs' own controls, and compares the unit written with the one tarvick-cli
writes for the same values. The keyboard is used only for what a user presses: Tab, to move from
one value to the next. Every step waits for the state it needs, with a bounded timeout.

Usage: accessibility_test.py PROGRAM CLI WORK_DIR TREE_FILE
Runs on the display and session bus of its caller (accessibility_test.sh), whose accessibility
bus is up; writes the accessibility tree, as read at each step, to TREE_FILE.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

# However busy the machine, a state that has not come in this time is not coming.
LIMIT = 60.0
VALUES = [("UNITNAME", "IntLists"), ("USESCLAUSE", ""), ("DATATYPE", "Integer"), ("LISTCLASSNAME", "TIntList")]


class Failure(Exception):
    pass


def wait_for(what, probe, limit=LIMIT):
    """Returns probe()'s first true result, dispatching the bus's events meanwhile."""
    deadline = time.monotonic() + limit
    while True:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            result = probe()
        except GLib.Error:
            # An object that goes away while it is read (a closing dialog) reads again.
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def children(node):
    return [child for child in (node.getChildAtIndex(i) for i in range(node.childCount)) if child is not None]


def find_all(node, role, name=None):
    found = []
    for child in children(node):
        if child.getRoleName() == role and (name is None or child.name == name):
            found.append(child)
        found.extend(find_all(child, role, name))
    return found


def find(node, role, name):
    found = find_all(node, role, name)
    if len(found) != 1:
        raise Failure("%d controls %s %r, expected one" % (len(found), role, name))
    return found[0]


def states(node):
    return node.getState()


def is_checked(node):
    return states(node).contains(pyatspi.STATE_CHECKED)


def do_action(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise Failure("%s %r has no action %s, only %s" % (node.getRoleName(), node.name, action, names))
    actions.doAction(names.index(action))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


# The states a screen reader speaks of; the others (visible, showing, ...) it takes for granted.
SPOKEN_STATES = [
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_IS_DEFAULT, "default"),
]


def describe(node):
    line = "%s %r" % (node.getRoleName(), node.name)
    if node.description:
        line += ", description %r" % node.description
    interfaces = pyatspi.listInterfaces(node)
    if "Text" in interfaces and node.getRoleName() not in ("label",):
        line += ", text %r" % text_of(node)
    node_states = states(node)
    spoken = [word for state, word in SPOKEN_STATES if node_states.contains(state)]
    if node.getRoleName() == "check box" and not node_states.contains(pyatspi.STATE_CHECKED):
        spoken.append("not checked")
    if not node_states.contains(pyatspi.STATE_SENSITIVE):
        spoken.append("unavailable")
    if spoken:
        line += " [" + ", ".join(spoken) + "]"
    if "Action" in interfaces:
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if names:
            line += " actions: " + ", ".join(names)
    if "Table" in interfaces:
        table = node.queryTable()
        line += ", %d rows, columns %s" % (
            table.nRows,
            ", ".join(repr(table.getColumnDescription(c)) for c in range(table.nColumns)),
        )
    return line


def tree(node, depth=0):
    lines = ["  " * depth + describe(node)]
    for child in children(node):
        lines.extend(tree(child, depth + 1))
    return lines


class Run:
    def __init__(self, program, cli, work, tree_file):
        self.program = program
        self.cli = cli
        self.work = work
        self.tree_file = tree_file
        self.tree_lines = []
        self.focused = []
        self.process = None
        self.app = None

    def record(self, heading, node):
        self.tree_lines.append("== " + heading)
        self.tree_lines.extend(tree(node))
        self.tree_lines.append("")

    def on_focus(self, event):
        if event.detail1 == 1:
            self.focused.append(event.source)

    def focused_entry(self, name):
        """The text field named `name` that has the keyboard focus now."""

        def probe():
            for node in reversed(self.focused):
                if node.getRoleName() == "text" and node.name == name and states(node).contains(pyatspi.STATE_FOCUSED):
                    return node
            return None

        return wait_for("the keyboard focus in the field " + name, probe)

    def dialog(self, caption):
        return wait_for(
            "a dialog " + caption,
            lambda: next((w for w in children(self.app) if w.getRoleName() == "dialog" and w.name == caption), None),
        )

    def dialog_gone(self, caption):
        wait_for(
            "the dialog %s to close" % caption,
            lambda: not any(w.getRoleName() == "dialog" and w.name == caption for w in children(self.app)),
        )

    def cli_unit(self):
        result = subprocess.run(
            [self.cli, "-D", "UNITNAME=IntLists", "-D", "USESCLAUSE=", "-D", "DATATYPE=Integer",
             "-D", "LISTCLASSNAME=TIntList", "--allow-undefined", "--use-pointers", "--compare-proc", "--stdout"],
            stdout=subprocess.PIPE,
            check=True,
        )
        return result.stdout

    def start(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def bus_owned():
            reply = session.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None)
            return reply.unpack()[0]

        wait_for("the accessibility bus", bus_owned)
        desktop = Atspi.get_desktop(0)
        # Every read asks the program, never a cache that its events may not have reached yet.
        desktop.set_cache_mask(Atspi.Cache.NONE)
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")

        log = open(os.path.join(self.work, "program.log"), "wb")
        self.process = subprocess.Popen([self.program], cwd=self.work, stdout=log, stderr=subprocess.STDOUT)

        def application():
            for app in children(desktop):
                if app.get_process_id() != self.process.pid:
                    continue
                # Up once the table shows the template's macros; what it is called is checked later.
                for window in children(app):
                    for table in find_all(window, "table"):
                        cells = table.queryTable()
                        if cells.nRows == len(VALUES) and cells.getAccessibleAt(0, 0).name == VALUES[0][0]:
                            return app
            if self.process.poll() is not None:
                raise Failure("the program ended with status %d before its window came" % self.process.returncode)
            return None

        self.app = wait_for("the window Tarvick on the accessibility bus", application)

    def check_controls(self, frame):
        # Every control with its role and name; the panels that hold them are nameless fillers.
        controls = []
        for node in find_all(frame, "push button") + find_all(frame, "check box") + find_all(frame, "table"):
            controls.append((node.getRoleName(), node.name))
        expected = [
            ("push button", "Generate"), ("push button", "Close"), ("push button", "Help"),
            ("check box", "Contains and owns Objects"), ("check box", "Generate compare procedure"),
            ("check box", "Datasize is greater than 4 bytes"), ("table", "Macros"),
        ]
        if sorted(controls) != sorted(expected):
            raise Failure("controls %s, expected %s" % (controls, expected))
        for node in find_all(frame, "filler"):
            if node.name or node.childCount == 0:
                raise Failure("a filler %r with %d children" % (node.name, node.childCount))
        others = [n.getRoleName() for n in children(frame) if n.getRoleName() != "filler"]
        if others:
            raise Failure("unexpected controls in the window: %s" % others)

    def check_table(self, table):
        cells = table.queryTable()
        if (cells.nRows, cells.nColumns) != (len(VALUES), 2):
            raise Failure("table of %d x %d" % (cells.nRows, cells.nColumns))
        headers = [cells.getColumnHeader(c).name for c in range(2)]
        if headers != ["Macro", "Value"] or [cells.getColumnDescription(c) for c in range(2)] != headers:
            raise Failure("column headers %s" % headers)
        for row, (macro, _) in enumerate(VALUES):
            name = cells.getAccessibleAt(row, 0)
            value = cells.getAccessibleAt(row, 1)
            got = (cells.getRowHeader(row).name, name.getRoleName(), name.name, value.getRoleName(),
                   value.name, value.description)
            want = (macro, "table cell", macro, "table cell", "", "Value of macro " + macro)
            if got != want:
                raise Failure("row %d reads %s, expected %s" % (row, got, want))

    def type_values(self, frame, table):
        window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tarvick$"],
            stdout=subprocess.PIPE, check=True, timeout=LIMIT, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=LIMIT)
        cells = table.queryTable()
        for row, (macro, value) in enumerate(VALUES):
            if row > 0:
                subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=LIMIT)
            entry = self.focused_entry(macro)
            if entry.description != "Value of macro " + macro:
                raise Failure("the field %s is described as %r" % (macro, entry.description))
            if macro == "DATATYPE":
                self.record("the DATATYPE field with the keyboard", entry)
            if value:
                entry.queryEditableText().insertText(0, value, len(value))
                wait_for("the text %r in the field %s" % (value, macro), lambda: text_of(entry) == value)
            # The cell holds what its editor shows, read back as the table's cell.
            wait_for("the value %r in the cell of %s" % (value, macro),
                     lambda: cells.getAccessibleAt(row, 1).name == value)
        self.record("the window with the values typed", frame)

    def toggle_options(self, frame):
        owns = find(frame, "check box", "Contains and owns Objects")
        pointers = find(frame, "check box", "Datasize is greater than 4 bytes")
        compare = find(frame, "check box", "Generate compare procedure")
        do_action(owns, "Toggle")
        wait_for("Contains and owns Objects checked", lambda: is_checked(owns))
        # The first two exclude each other.
        do_action(pointers, "Toggle")
        wait_for("Datasize is greater than 4 bytes checked and the other not",
                 lambda: is_checked(pointers) and not is_checked(owns))
        do_action(compare, "Toggle")
        wait_for("Generate compare procedure checked", lambda: is_checked(compare))
        if is_checked(owns) or not is_checked(pointers):
            raise Failure("compare procedure changed another option")
        self.record("the options", owns.parent)

    def generate(self, frame):
        target = os.path.join(self.work, "made", "by", "screen reader")
        do_action(find(frame, "push button", "Generate"), "Press")

        confirm = self.dialog("Confirm")
        wait_for("the question's text", lambda: find_all(confirm, "label"))
        self.record("the question", confirm)
        question = [label.name for label in find_all(confirm, "label")]
        if question != ["Macro USESCLAUSE is undefined. Proceed anyway?"]:
            raise Failure("the question reads %s" % question)
        buttons = [button.name for button in find_all(confirm, "push button")]
        if buttons != ["Yes", "No", "Cancel"]:
            raise Failure("the question offers %s" % buttons)
        do_action(find(confirm, "push button", "Yes"), "Press")
        self.dialog_gone("Confirm")

        chooser = self.dialog("Select Directory")
        self.record("the directory chooser", chooser)
        field = find(chooser, "text", "Directory name:")
        field.queryEditableText().setTextContents(target)
        wait_for("the directory typed into the chooser", lambda: text_of(field) == target)
        do_action(find(chooser, "push button", "OK"), "Press")
        self.dialog_gone("Select Directory")

        report = self.dialog("Information")
        wait_for("the report's text", lambda: find_all(report, "label"))
        self.record("the report", report)
        expected = "Unit IntLists.pas has been created in directory " + target
        reported = [label.name for label in find_all(report, "label")]
        if reported != [expected]:
            raise Failure("the report reads %s, expected %r" % (reported, expected))
        do_action(find(report, "push button", "OK"), "Press")
        self.dialog_gone("Information")
        return os.path.join(target, "IntLists.pas")

    def run(self):
        before = self.cli_unit()
        self.start()
        self.record("the program at start", self.app)
        frame = find(self.app, "frame", "Tarvick")
        self.check_controls(frame)
        table = find(frame, "table", "Macros")
        self.check_table(table)
        self.type_values(frame, table)
        self.toggle_options(frame)
        unit_path = self.generate(frame)

        do_action(find(frame, "push button", "Close"), "Press")
        try:
            status = self.process.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after Close")
        if status != 0:
            raise Failure("the program ended with status %d" % status)
        after = self.cli_unit()

        if not os.path.isfile(unit_path):
            raise Failure("no unit written at " + unit_path)
        with open(unit_path, "rb") as unit:
            written = unit.read()
        # The day may turn while the window runs: either of the command line's units counts.
        if written not in (before, after):
            with open(os.path.join(self.work, "cli.pas"), "wb") as cli:
                cli.write(after)
            raise Failure("the unit %s differs from tarvick-cli's %s/cli.pas" % (unit_path, self.work))

    def save_tree(self):
        if not self.tree_lines:
            return
        partial = self.tree_file + ".part"
        with open(partial, "w", encoding="utf-8") as out:
            out.write("\n".join(self.tree_lines) + "\n")
        os.replace(partial, self.tree_file)

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def main():
    program, cli, work, tree_file = sys.argv[1:5]
    run = Run(program, cli, work, tree_file)
    try:
        run.run()
    except Failure as failure:
        print("accessibility_test.py: " + str(failure), file=sys.stderr)
        run.save_tree()
        print("\n".join(run.tree_lines))
        return 1
    finally:
        run.stop()
    run.save_tree()
    print("\n".join(run.tree_lines))
    print("the window was used through the accessibility bus and wrote the unit tarvick-cli writes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
