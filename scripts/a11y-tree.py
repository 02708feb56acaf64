#!/usr/bin/python3
"""Reads the running program the way a screen reader does, through the AT-SPI accessibility tree.

Answers the start-up question about an interrupted run ("Decidir depois"), presses the welcome screen's buttons, the
control panel's window buttons, the renamer's "Histórico" and, on the left bar, the pages' tabs and the login page's
"Logar" through their accessible actions, and for each form or window counts the visible interactive controls and
those without a name of their own. Prints one line per form, a table of the figures, then "N passed, N failed" (a
form with an unnamed control, a control named by its group's title or by the item it shows, more than one focused
control, or a form that could not be reached fails).
Run by scripts/a11y-check inside a private D-Bus session with the AT-SPI bus, which prepares the interrupted run and
a registered login "ana"; Debian's python3-pyatspi.
Usage: a11y-tree.py [--dump]   (--dump also prints every unnamed or misnamed control with its path)
"""
import os
import subprocess
import sys
import time
import unicodedata

import pyatspi

DUMP = "--dump" in sys.argv[1:]
# Waits are multiplied by this (a sanitized build is several times slower); they end as soon as their thing shows.
PATIENCE = float(os.environ.get("QUORVEL_A11Y_PATIENCE", "1") or 1)
MAIN_TITLE = "Zenva - Quorvel"

# Roles a user acts on; their children (rows, cells) are named by what they show and are not walked.
INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_DIAL, pyatspi.ROLE_DATE_EDITOR, pyatspi.ROLE_LINK,
}
CONTAINERS_OF_ITEMS = {
    pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_COMBO_BOX,
}
# Parts of other controls (a spin box's or combo box's own edit field, scroll bars) are not controls of a form.
SKIPPED = {pyatspi.ROLE_SCROLL_BAR}


def safe(call, default=None):
    try:
        return call()
    except Exception:  # an object that went away while it was read
        return default


def children(acc):
    count = safe(lambda: acc.childCount, 0) or 0
    for i in range(count):
        child = safe(lambda: acc.getChildAtIndex(i))
        if child is not None:
            yield child


def showing(acc):
    states = safe(acc.getState)
    return states is not None and states.contains(pyatspi.STATE_SHOWING)


def walk(acc, path=""):
    """Yields (object, path) for every showing object under acc, items of views left out."""
    for child in children(acc):
        if not showing(child):
            continue
        role = safe(child.getRole)
        here = f"{path}/{safe(child.getRoleName, '?')}[{safe(lambda: child.name, '')}]"
        yield child, here
        if role in CONTAINERS_OF_ITEMS or role in SKIPPED:
            continue
        # A spin box or combo box holds its own edit field; the field is part of that control.
        if role in (pyatspi.ROLE_SPIN_BUTTON,):
            continue
        yield from walk(child, here)


def find_app():
    deadline = time.time() + 40 * PATIENCE
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            for frame in children(app):
                if safe(lambda: frame.name) == MAIN_TITLE:
                    return app, frame
        time.sleep(0.5)
    sys.exit("a11y-tree: the main window did not appear in the accessibility tree")


def find(root, predicate, timeout=15):
    deadline = time.time() + timeout * PATIENCE
    while True:
        for acc, _ in walk(root):
            if predicate(acc):
                return acc
        if time.time() > deadline:
            return None
        time.sleep(0.3)


def press(root, name, roles=(pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON), timeout=15):
    """Presses the named control through its accessible action; False when there is none to press."""
    button = find(root, lambda a: safe(a.getRole) in roles and safe(lambda: a.name) == name, timeout)
    if button is None:
        print(f"(no control \"{name}\" to press)")
        screenshot("a11y-no-" + plain(name))
        return False
    action = safe(button.queryAction)
    for i in range(safe(lambda: action.nActions, 0) or 0):
        if safe(lambda: action.getName(i)) in ("Press", "press", "click", "Toggle", "toggle"):
            action.doAction(i)
            time.sleep(1.5)
            return True
    print(f"(the control \"{name}\" offers no press action)")
    return False


def window_of(app, title, timeout=15):
    """A window of the program (a dialog, a question) whose title holds the given text."""
    deadline = time.time() + timeout * PATIENCE
    while True:
        for window in children(app):
            if title in (safe(lambda: window.name) or "") and showing(window):
                return window
        if time.time() > deadline:
            return None
        time.sleep(0.3)


def point_at_left_edge(frame):
    """Moves the pointer onto the left edge of the main window, as a mouse user brings out the left bar."""
    extents = safe(lambda: frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    if extents is None:
        return False
    x, y, _, height = extents
    moved = subprocess.run(["xdotool", "mousemove", str(x + 2), str(y + height // 2)], check=False)
    time.sleep(1.5)
    return moved.returncode == 0


def type_into(root, name, text):
    """Puts text into the named field through its editable-text interface; False when that is not possible."""
    field = find(root, lambda a: safe(a.getRole) in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and
                 safe(lambda: a.name) == name)
    editable = safe(field.queryEditableText) if field is not None else None
    if editable is None:
        print(f"(no field \"{name}\" to type into)")
        return False
    return bool(safe(lambda: editable.setTextContents(text), False))


def form_of(root, title, timeout=15):
    """The work form whose title frame shows the given title (or one of the given titles): the title label's frame's
    parent."""
    titles = (title,) if isinstance(title, str) else title
    label = find(root, lambda a: safe(a.getRole) == pyatspi.ROLE_LABEL and safe(lambda: a.name) in titles, timeout)
    if label is None:
        return None
    frame = safe(lambda: label.parent)
    return safe(lambda: frame.parent) if frame is not None else None


def is_interactive(acc):
    role = safe(acc.getRole)
    if role not in INTERACTIVE:
        return False
    # Plain read-only text views (labels drawn as text) are not fields; editable text and every other role are.
    if role == pyatspi.ROLE_TEXT:
        states = safe(acc.getState)
        return states is not None and (states.contains(pyatspi.STATE_EDITABLE) or
                                       states.contains(pyatspi.STATE_FOCUSABLE))
    return True


def group_title_of(acc):
    """The title of the group (a named panel) that holds the control, if any, and the group itself."""
    parent = safe(lambda: acc.parent)
    for _ in range(3):
        if parent is None:
            break
        if safe(parent.getRole) == pyatspi.ROLE_PANEL and (safe(lambda: parent.name) or "").strip():
            return parent.name.strip(), parent
        parent = safe(lambda: parent.parent)
    return None, None


def misnamed(controls):
    """(path, why) of the named controls whose name is not their own: a combo box named by the item it shows, or
    several controls of one group all named by the group's title (a single control alone in its group, such as a text
    area, may well take its title as its name)."""
    found, by_group = [], {}
    for acc, path in controls:
        name = (safe(lambda: acc.name) or "").strip()
        if not name:
            continue
        if safe(acc.getRole) == pyatspi.ROLE_COMBO_BOX:
            for child in children(acc):
                selection = safe(child.querySelection)
                shown = safe(lambda: selection.getSelectedChild(0)) if selection is not None else None
                if shown is not None and (safe(lambda: shown.name) or "").strip() == name:
                    found.append((path, f"named by its item {name!r}"))
                    break
        title, group = group_title_of(acc)
        if title == name:
            at = path.rfind(f"/panel[{safe(lambda: group.name)}]")
            by_group.setdefault((path[:at] if at >= 0 else "", title), []).append(path)
    for paths in by_group.values():
        if len(paths) > 1:
            found += [(p, "named by its group's title, as others of the group") for p in paths]
    return found


def focused_objects(root):
    found = []
    for acc, path in walk(root):
        role = safe(acc.getRole)
        states = safe(acc.getState)
        # Rows, cells and tabs say "focused" for their view's current item or tab bar's current tab, whether or not
        # the view has the focus; only controls count here.
        if states is not None and states.contains(pyatspi.STATE_FOCUSED) and role not in (
                pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB):
            found.append(path)
    # A control whose focus is handed to a part of it (a tab widget to its tab bar) says "focused" with that part.
    return [p for p in found if not any(other != p and other.startswith(p + "/") for other in found)]


def screenshot(name):
    """Saves the screen as <A11Y_SHOTS>/<name>.png when that folder is given."""
    folder = os.environ.get("A11Y_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=False)


def plain(name):
    text = unicodedata.normalize("NFKD", name.lower()).encode("ascii", "ignore").decode()
    return "-".join("".join(c if c.isalnum() else " " for c in text).split())


def settle(form, frame, timeout=20):
    """Waits until a form just opened is whole: the same controls and focus twice in a row, a second apart, with the
    focus on one object (a form still being built shows part of its controls and no focus)."""
    deadline = time.time() + timeout * PATIENCE
    before = None
    while time.time() < deadline:
        controls = [(a, p) for a, p in walk(form) if is_interactive(a)]
        now = (len(controls), sum(1 for a, _ in controls if (safe(lambda: a.name) or "").strip()),
               len(focused_objects(frame)))
        if now == before and now[2] == 1:
            return
        before = now
        time.sleep(1)


def count(form_name, form, frame):
    settle(form, frame)
    controls = [(a, p) for a, p in walk(form) if is_interactive(a)]
    unnamed = [(a, p) for a, p in controls if not (safe(lambda: a.name) or "").strip()]
    wrong = misnamed(controls)
    focused = focused_objects(frame)
    print(f"{form_name}: {len(controls)} interactive, {len(unnamed)} unnamed, {len(wrong)} misnamed, "
          f"{len(focused)} focused")
    if DUMP:
        for _, path in unnamed:
            print(f"  unnamed: {path}")
        for path, why in wrong:
            print(f"  misnamed: {path}: {why}")
        for path in focused:
            print(f"  focused: {path}")
    return len(controls), len(unnamed), len(wrong), len(focused)


def main():
    app, frame = find_app()
    results = []  # (form, interactive, unnamed, misnamed, focused), None figures for a form not reached

    def record(name, form, top):
        """Counts one form; top is the window whose focused objects count (the main window or a dialog)."""
        if form is None:
            print(f"{name}: not reached")
            results.append((name, None, None, None, None))
            return
        screenshot("a11y-" + plain(name))
        results.append((name,) + count(name, form, top))

    def check(name, title):
        record(name, form_of(frame, title), frame)

    # The run left unfinished in the data folder is asked about once the main window is up; answered "later", it
    # stays in the history.
    question = window_of(app, "Operação interrompida", timeout=20)
    record("Operação interrompida", question, question)
    if question is not None:
        press(question, "Decidir depois")

    check("Apresentação", "Zenva - Apresentação")
    if press(frame, "Organizar Arquivos"):
        check("Gerenciador de arquivos", "Zenva - Gerenciador de arquivos")
        press(frame, "Apresentação")
    else:
        record("Gerenciador de arquivos", None, frame)
    if press(frame, "Organizar Imagens"):
        check("Gerenciador de imagens", "Zenva - Gerenciador de imagens")
        press(frame, "Apresentação")
    else:
        record("Gerenciador de imagens", None, frame)
    renamer = None
    if press(frame, "Renomear arquivos"):
        check("Renomeador de arquivos", "Zenva - Renomeador de arquivos")
        renamer = form_of(frame, "Zenva - Renomeador de arquivos")
    else:
        record("Renomeador de arquivos", None, frame)
    # The renamer's page "Renomear arquivos", whose "Histórico" opens the history of runs, the interrupted one among
    # them.
    if renamer is not None and press(renamer, "Renomear arquivos", roles=(pyatspi.ROLE_PAGE_TAB,)):
        record("Renomeador: Renomear arquivos", renamer, frame)
    else:
        record("Renomeador: Renomear arquivos", None, frame)
    history = window_of(app, "Histórico de operações", timeout=5) if renamer is not None and press(
        renamer, "Histórico", timeout=5) else None
    record("Histórico de operações", history, history)
    if history is not None:
        press(history, "Fechar")
    press(frame, "Apresentação")
    panel = press(frame, "Painel de controle")
    for button, title in (("Alertas", "Zenva - Configuração do sistema de alertas"),
                          ("Conexão", "Zenva - Configuração de checagem de comunicação"),
                          ("SMTP Config", "Zenva - Configuração de feedback"),
                          # Older builds left the about form's title bar at "Zenva -".
                          ("Sobre", ("Zenva - Sobre", "Zenva -")),
                          ("Anotações", "Zenva - Anotações e ToDo List"),
                          ("Sugestões", "Zenva - Sugestões e afins...")):
        if panel and press(frame, button):
            check(button, title)
        else:
            record(button, None, frame)
    # The left bar's pages (a11y-check stores the password system "Básico" and the login "ana"): the basic
    # configuration, the login page, the registration page that "Logar" with an unknown name opens, and the
    # recovery page that the third wrong password of "ana" opens.
    pages = (("Configuração básica", "Zenva - Configuração Básica"), ("Login", "Zenva - Login"),
             ("Registro de usuário", "Zenva - Registro de Login"),
             ("Recuperação de senha", "Zenva - Recuperação de Senha"))
    left_bar = press(frame, "Começe aqui")
    if not left_bar and point_at_left_edge(frame):
        # An older build whose left bar no key and no accessible action opens: brought out with the pointer, so that
        # its pages are counted all the same.
        print("(the left bar was brought out with the pointer)")
        left_bar = True
    if not left_bar:
        for name, _ in pages:
            record(name, None, frame)
    else:
        for name, title in pages[:2]:
            if press(frame, name, roles=(pyatspi.ROLE_PAGE_TAB,)):
                check(name, title)
            else:
                record(name, None, frame)
        login = form_of(frame, "Zenva - Login")
        if login is not None and press(login, "Logar"):
            check(*pages[2])
        else:
            record(pages[2][0], None, frame)
        reached = False
        if press(frame, "Login", roles=(pyatspi.ROLE_PAGE_TAB,)) and login is not None and type_into(
                login, "Nome de login *", "ana"):
            for _ in range(3):
                if form_of(frame, pages[3][1], timeout=2) is not None:
                    break
                press(login, "Logar")
            reached = form_of(frame, pages[3][1], timeout=5) is not None
        if reached:
            check(*pages[3])
        else:
            record(pages[3][0], None, frame)

    width = max(len(r[0]) for r in results)
    print(f"{'form':<{width}}  interactive  unnamed  misnamed  focused")
    for name, interactive, unnamed, wrong, focused in results:
        if interactive is None:
            print(f"{name:<{width}}  not reached")
        else:
            print(f"{name:<{width}}  {interactive:>11}  {unnamed:>7}  {wrong:>8}  {focused:>7}")
    reached = [r for r in results if r[1] is not None]
    print(f"all forms: {sum(r[1] for r in reached)} interactive, {sum(r[2] for r in reached)} unnamed, "
          f"{sum(r[3] for r in reached)} misnamed ({len(reached)} of {len(results)} forms reached)")
    passed = sum(1 for r in reached if r[2] == 0 and r[3] == 0 and r[4] <= 1)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if passed == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
