#!/usr/bin/python3
"""The program's accessible tree as a screen reader sees it on the AT-SPI bus.

Run with the system Python (pyatspi is a Debian package). Commands:
  dump                  every object of the program: role, name, description,
                        states and value
  outline               roles and names only, popups closed and only the
                        first row of a table
  focused               role and name of the object with the keyboard focus
  check-tree            what a screen reader needs of the open windows; one
                        line per fault, exit status 1 when there is one
  value NAME            the current value of the object named NAME
  description NAME      the description of the object named NAME
  selected NAME         the names of the selected items inside the object
                        named NAME, one a line
  wait-focused ROLE NAME  waits until the focused object has this role and
                        name (NAME is a shell pattern: '*Lunch*')
  wait-window NAME      waits until the program shows a window with this name
  wait-active NAME      waits until the program's window named NAME has the
                        keyboard as the program itself sees it
  wait-showing NAME     waits until an object with this name is on screen,
                        such as a command of an opened menu
  where WINDOW NAME     waits until the object named NAME (a popup: NAME or
                        "NAME: <its row>") is on screen in the window
                        named WINDOW (a shell pattern) and prints
                        its centre on the screen, "X Y": where to click it
  announced KEY...      presses the keys (xdotool) while listening on the bus
                        and prints, one a line, what a screen reader was told
                        of it: "value ROLE NAME", "description ROLE NAME: TEXT"
"""

import fnmatch
import subprocess
import sys
import time

import pyatspi

APP_NAME = "Plendrix"
# Tables list every cell as a child; the first rows say all there is to say.
CELL_LIMIT = 60
MEALS = ("Breakfast", "Snack 1", "Lunch", "Snack 2", "Dinner", "Side dish")
EDITOR_TITLES = ("Edit the Dishes", "Edit dish list", "Create new dish list")
METERS = ("Carbohydrate meter", "Protein meter")
DAYS_TABLES = ("Kept days", "Week of the selected day")
DAYS_CHART = "Trend of the daily carbohydrate and protein"
DAYS_BUTTONS = ("Open in Planner", "Delete Day", "Copy Week", "Save Week as PDF...",
                "Export Diary as CSV...", "Close")
WEEKDAYS = ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")


def fresh(obj):
    # libatspi keeps what it has read once; a waiting loop needs what is there now.
    try:
        obj.clearCache()
    except Exception:
        pass
    return obj


def application(timeout=20.0):
    """The program on the bus, waiting for it to register."""
    deadline = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        try:
            for app in desktop:
                if app is not None and app.name == APP_NAME:
                    return app
        except Exception:
            pass
        if time.monotonic() > deadline:
            sys.exit(f"no application named {APP_NAME!r} on the accessibility bus")
        time.sleep(0.3)


def children(obj):
    try:
        count = obj.childCount
    except Exception:
        return []
    if role(obj) in ("table", "tree table", "list", "tree") and count > CELL_LIMIT:
        count = CELL_LIMIT
    result = []
    for index in range(count):
        try:
            child = obj.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            result.append(child)
    return result


def walk(obj, depth=0):
    yield obj, depth
    for child in children(obj):
        yield from walk(child, depth + 1)


def walk_shown(obj, depth=0):
    """What is on screen: the rows of a closed popup say they are showing, and
    keep a stale focused state, though their list is hidden."""
    yield obj, depth
    # A closed popup's rows are not on screen, and walking them all over the
    # bus for every look would take seconds.
    if role(obj) == "combo box" and "expanded" not in states(obj):
        return
    for child in children(obj):
        if "showing" in states(child):
            yield from walk_shown(child, depth + 1)


def role(obj):
    try:
        return obj.getRoleName()
    except Exception:
        return "?"


def text(value):
    return value if value else ""


def name_of(obj):
    # An object whose window has just closed answers no more.
    try:
        return text(obj.name)
    except Exception:
        return ""


def states(obj):
    try:
        return {pyatspi.stateToString(s) for s in obj.getState().getStates()}
    except Exception:
        return set()


def value_of(obj):
    try:
        return obj.queryValue().currentValue
    except Exception:
        return None


def windows(app):
    return [w for w in children(app)]


def showing_windows(app):
    return [w for w in windows(app) if "showing" in states(w) or "visible" in states(w)]


def describe(obj):
    line = f"{role(obj)} {name_of(obj)!r}"
    try:
        description = obj.description
    except Exception:
        description = None
    if description:
        line += f" desc={description!r}"
    value = value_of(obj)
    if value is not None:
        line += f" value={value:g}"
    interesting = states(obj) & {"focusable", "focused", "showing", "editable", "selected", "checked", "expanded", "active"}
    if interesting:
        line += " [" + ",".join(sorted(interesting)) + "]"
    return line


def dump(app):
    for obj, depth in walk(app):
        print("  " * depth + describe(obj))


def outline(app):
    """Roles and names only, without the rows of popups and tables."""
    for obj, depth in walk_outline(app):
        print("  " * depth + f"{role(obj)} {name_of(obj)!r}")


def walk_outline(obj, depth=0):
    yield obj, depth
    if role(obj) == "combo box":
        return
    shown = 0
    for child in children(obj):
        if role(child) == "table cell":
            shown += 1
            if shown > 4:
                continue
        yield from walk_outline(child, depth + 1)


def focused_object(app):
    # A window behind the active one keeps the focused state of its last
    # focused control; the active window's is the one the keys go to.
    windows = showing_windows(app)
    windows.sort(key=lambda w: "active" not in states(w))
    for window in windows:
        for obj, _ in walk_shown(window):
            if "focused" in states(obj) and not stale_cell(obj):
                return obj
    return None


def stale_cell(obj):
    """Qt marks a table's current cell focused whether or not the table has
    the focus; the cell has it only while its table does."""
    if role(obj) not in CELL_ROLES:
        return False
    try:
        parent = obj.parent
        return parent is None or "focused" not in states(parent)
    except Exception:
        return True


def focused(app):
    obj = focused_object(app)
    if obj is None:
        print("(nothing focused)")
        return 1
    print(f"{role(obj)}\t{name_of(obj)}")
    return 0


def matches(name, pattern):
    return fnmatch.fnmatchcase(name, pattern)


CELL_ROLES = ("table cell", "tree item", "table row", "list item")


def focus_candidates(obj):
    """The focused object, and for the current cell of a table its table: a
    table with the focus reports it on its current cell."""
    found = [(role(obj), name_of(obj))]
    if role(obj) in CELL_ROLES:
        try:
            parent = obj.parent
            if parent is not None and role(parent) in ("table", "tree table", "tree", "list"):
                found.append((role(parent), name_of(parent)))
        except Exception:
            pass
    return found


def wait_focused(want_role, want_name, timeout=10.0):
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            obj = focused_object(fresh(application()))
            if obj is not None:
                candidates = focus_candidates(obj)
                last = candidates[0]
                if any(r == want_role and matches(n, want_name) for r, n in candidates):
                    return 0
        except Exception:
            # Objects that went while they were looked at: look again.
            pass
        time.sleep(0.3)
    print(f"the focus is on {last}, expected {want_role} {want_name!r}", file=sys.stderr)
    return 1


def wait_for(found, failure, timeout):
    """Asks `found` of the program's tree as it is now until it answers yes."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if found(fresh(application())):
                return 0
        except Exception:
            # Objects that went while they were looked at: look again.
            pass
        time.sleep(0.3)
    print(failure, file=sys.stderr)
    return 1


def wait_window(name, timeout=15.0):
    return wait_for(lambda app: any(name_of(w) == name for w in showing_windows(app)),
                    f"no window named {name!r}", timeout)


def wait_active(name, timeout=15.0):
    return wait_for(lambda app: any(name_of(w) == name and "active" in states(w)
                                    for w in showing_windows(app)),
                    f"no active window named {name!r}", timeout)


def wait_showing(name, timeout=5.0):
    return wait_for(lambda app: any(name_of(obj) == name
                                    for window in showing_windows(app)
                                    for obj, _ in walk_shown(window)),
                    f"nothing named {name!r} is shown", timeout)


def called(obj, name):
    """Whether `obj` is named `name`; a popup is named after what it chooses
    followed by its current row, "Dinner: Roast chicken"."""
    found = name_of(obj)
    return found == name or (role(obj) == "combo box" and found.startswith(name + ": "))


def where(window_name, name, timeout=15.0):
    """The centre of the control named `name` on the screen, wherever its
    window stands: what a script clicks instead of a designed position."""
    found = []

    def centre(app):
        for window in showing_windows(app):
            if not matches(name_of(window), window_name):
                continue
            for obj, _ in walk_shown(window):
                if called(obj, name) and "showing" in states(obj):
                    x, y, width, height = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    if width > 0 and height > 0:
                        found.append((x + width // 2, y + height // 2))
                        return True
        return False

    status = wait_for(centre, f"nothing named {name!r} is shown in {window_name!r}", timeout)
    if status == 0:
        print(f"{found[-1][0]} {found[-1][1]}")
    return status


def find_named(app, name):
    for window in showing_windows(app):
        for obj, _ in walk_shown(window):
            if name_of(obj) == name:
                return obj
    return None


def description_of(obj):
    try:
        return text(obj.description)
    except Exception:
        return ""


def description(app, name):
    obj = find_named(app, name)
    if obj is None:
        print(f"nothing named {name!r}", file=sys.stderr)
        return 1
    print(description_of(obj))
    return 0


def value(app, name):
    obj = find_named(app, name)
    if obj is None:
        print(f"nothing named {name!r}", file=sys.stderr)
        return 1
    current = value_of(obj)
    if current is None:
        print(f"{role(obj)} {name!r} has no value", file=sys.stderr)
        return 1
    print(f"{current:g}")
    return 0


def selected(app, name):
    obj = find_named(app, name)
    if obj is None:
        print(f"nothing named {name!r}", file=sys.stderr)
        return 1
    for child, depth in walk(obj):
        if depth > 0 and "selected" in states(child):
            print(name_of(child))
    return 0


def unnamed_columns(table):
    """Columns a screen reader reads whose header is blank or a bare number.

    A column is read when its cells are showing; a hidden column (kept out of
    what is read) needs no name. An empty table shows no cells, so it is
    judged once it has rows."""
    try:
        cells = table.queryTable()
        if cells.nRows == 0:
            return []
        faults = []
        for column in range(cells.nColumns):
            cell = cells.getAccessibleAt(0, column)
            if cell is None or "showing" not in states(cell):
                continue
            header = cells.getColumnHeader(column)
            name = name_of(header).strip() if header is not None else ""
            if not name or name.isdigit():
                faults.append(f"column {column + 1} of {name_of(table)!r} is read as {name!r}")
        return faults
    except Exception as error:
        return [f"table {name_of(table)!r} has no table interface: {error}"]


def check_tree(app):
    """What a screen reader user needs, checked on every window now open."""
    faults = []
    shown = showing_windows(app)
    window_names = [name_of(w) for w in shown]
    for window in shown:
        if role(window) == "filler":
            faults.append(f"window {name_of(window)!r} is announced as a filler")
    for window in shown:
        for obj, _ in walk_shown(window):
            s = states(obj)
            if "focusable" in s and "showing" in s and not name_of(obj).strip():
                # A cell of a table takes its name from its text; an empty cell is
                # announced with its column, so it is not a nameless control.
                if role(obj) in ("table cell",):
                    continue
                faults.append(f"focusable {role(obj)} in {name_of(window)!r} has no name")

    planner = next((w for w in shown if name_of(w).startswith("Plendrix - ")), None)
    if planner is not None:
        objects = [obj for obj, _ in walk(planner)]
        combos = [o for o in objects if role(o) == "combo box"]
        for meal in MEALS:
            if not any(meal in name_of(o) for o in combos):
                faults.append(f"no meal popup whose name says {meal!r} (popups: {[name_of(o) for o in combos]})")
        for meter in METERS:
            found = [o for o in objects if name_of(o) == meter]
            if not found:
                faults.append(f"no object named {meter!r}")
            elif value_of(found[0]) is None:
                faults.append(f"{meter!r} has no accessible value")
        badges = [o for o in objects if "icon" in name_of(o).lower() or "about" in name_of(o).lower()]
        if not any(role(o) == "push button" and "focusable" in states(o) for o in badges):
            faults.append("the icon badge is not a focusable push button "
                          f"(candidates: {[(role(o), name_of(o)) for o in badges]})")
        tables = [o for o in objects if role(o) in ("table", "tree table", "tree")]
        if not tables:
            faults.append("no suggestion list")
        for table in tables:
            faults.extend(unnamed_columns(table))

        if not any("dish list" in name_of(o).lower() for o in combos):
            faults.append("the list chooser's name does not say it is the current dish list "
                          f"(popups: {[name_of(o) for o in combos]})")

    for editor in (w for w in shown if name_of(w) in EDITOR_TITLES):
        objects = [obj for obj, _ in walk(editor)]
        if not any(role(o) == "combo box" and "Meal to edit" in name_of(o) for o in objects):
            faults.append(f"no popup named for the meal to edit in {name_of(editor)!r}")
        buttons = {name_of(o) for o in objects if role(o) == "push button"}
        for label in ("OK", "Delete dish", "Add dish"):
            if label not in buttons:
                faults.append(f"no button named {label!r}, as its label reads, in "
                              f"{name_of(editor)!r} (buttons: {sorted(buttons)})")

    for days in (w for w in shown if name_of(w) == "Days"):
        faults.extend(days_faults(days))
    for dialog in (w for w in shown if name_of(w) == "Keep Day As"):
        faults.extend(keep_date_faults(dialog))

    if not faults:
        print(f"tree checked: {', '.join(window_names)}")
        return 0
    for fault in faults:
        print(f"accessibility: {fault}", file=sys.stderr)
    return 1


def days_faults(days):
    """The Days window: its two tables named, the week's columns by their
    dates and its budget in words, the chart a stop of the keyboard that says the trend in words, and
    each button named as it reads."""
    faults = []
    objects = [obj for obj, _ in walk(days)]
    tables = {name_of(o): o for o in objects if role(o) == "table"}
    for name in DAYS_TABLES:
        if name not in tables:
            faults.append(f"no table named {name!r} in the Days window (tables: {sorted(tables)})")
    if "Week of the selected day" in tables:
        week = tables["Week of the selected day"]
        faults.extend(unnamed_columns(week))
        if not description_of(week).startswith("This week: "):
            faults.append(f"the week does not say its budget: {description_of(week)!r}")
    chart = next((o for o in objects if name_of(o) == DAYS_CHART), None)
    if chart is None or "focusable" not in states(chart):
        faults.append(f"no focusable chart named {DAYS_CHART!r}")
    elif " kept" not in description_of(chart):
        faults.append(f"the chart does not say the trend in words: {description_of(chart)!r}")
    buttons = {name_of(o) for o in objects if role(o) == "push button"}
    for label in DAYS_BUTTONS:
        if label not in buttons:
            faults.append(f"no button named {label!r} in the Days window (buttons: {sorted(buttons)})")
    return faults


def keep_date_faults(dialog):
    """Keep Day As: the date field named, telling the date it reads with its
    weekday (or how to type one), the calendar button and Keep named."""
    faults = []
    objects = [obj for obj, _ in walk(dialog)]
    field = next((o for o in objects if role(o) == "text"
                  and name_of(o) == "Date to keep the day as"), None)
    if field is None:
        faults.append("no text field named 'Date to keep the day as'")
    else:
        said = description_of(field)
        if not said.startswith("Not a date") and not any(day in said for day in WEEKDAYS):
            faults.append(f"the date field does not tell the date it reads: {said!r}")
    buttons = {name_of(o) for o in objects if role(o) == "push button"}
    for label in ("Calendar", "Keep", "Cancel"):
        if label not in buttons:
            faults.append(f"no button named {label!r} in Keep Day As (buttons: {sorted(buttons)})")
    return faults


def announced(keys, listen=2.0):
    """What reached the bus while the keys were pressed: the events a screen
    reader speaks from, value changes and new descriptions."""
    from gi.repository import GLib

    heard = []

    def on_event(event):
        source = event.source
        try:
            if event.type.startswith(("object:value-changed",
                                      "object:property-change:accessible-value")):
                heard.append(f"value {role(source)} {name_of(source)}")
            else:
                heard.append(f"description {role(source)} {name_of(source)}: "
                             f"{text(source.description)}")
        except Exception:
            pass

    def press():
        subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=False)
        GLib.timeout_add(int(listen * 1000), stop)
        return False

    def stop():
        pyatspi.Registry.stop()
        return False

    types = ("object:value-changed", "object:property-change:accessible-value",
             "object:property-change:accessible-description")
    pyatspi.Registry.registerEventListener(on_event, *types)
    # Listening starts with the loop; the keys go once it runs.
    GLib.timeout_add(300, press)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_event, *types)
    for line in heard:
        print(line)
    return 0


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command = argv[1]
    if command == "wait-focused":
        return wait_focused(argv[2], argv[3])
    if command == "wait-window":
        return wait_window(argv[2])
    if command == "wait-active":
        return wait_active(argv[2])
    if command == "wait-showing":
        return wait_showing(argv[2])
    if command == "announced":
        return announced(argv[2:])
    if command == "where":
        return where(argv[2], argv[3])
    app = application()
    if command == "dump":
        dump(app)
        return 0
    if command == "outline":
        outline(app)
        return 0
    if command == "focused":
        return focused(app)
    if command == "check-tree":
        return check_tree(app)
    if command == "value":
        return value(app, argv[2])
    if command == "description":
        return description(app, argv[2])
    if command == "selected":
        return selected(app, argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
