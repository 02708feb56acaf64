#!/usr/bin/python3
"""Reads the running program the way a screen reader does, through the AT-SPI accessibility tree.

Presses the welcome screen's buttons, the control panel's window buttons and, on the left bar, the login page's tab
and "Logar" through their accessible actions, and for each form counts the visible interactive controls and those without a
name. Prints one line per form, then "N passed, N failed" (a form with an unnamed control, or more than one focused
control, fails).
Run by scripts/a11y-check inside a private D-Bus session with the AT-SPI bus; Debian's python3-pyatspi.
Usage: a11y-tree.py [--dump]   (--dump also prints every unnamed control with its path)
"""
import os
import subprocess
import sys
import time
import unicodedata

import pyatspi

DUMP = "--dump" in sys.argv[1:]
MAIN_TITLE = "Zenva - Quorvel"

# Roles a user acts on; their children (rows, cells) are named by what they show and are not walked.
INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_DIAL, pyatspi.ROLE_DATE_EDITOR,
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
    deadline = time.time() + 40
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            for frame in children(app):
                if safe(lambda: frame.name) == MAIN_TITLE:
                    return app, frame
        time.sleep(0.5)
    sys.exit("a11y-tree: the main window did not appear in the accessibility tree")


def find(root, predicate, timeout=15):
    deadline = time.time() + timeout
    while True:
        for acc, _ in walk(root):
            if predicate(acc):
                return acc
        if time.time() > deadline:
            return None
        time.sleep(0.3)


def press(root, name, roles=(pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)):
    button = find(root, lambda a: safe(a.getRole) in roles and safe(lambda: a.name) == name)
    if button is None:
        screenshot("a11y-no-button")
        sys.exit(f"a11y-tree: no button \"{name}\" to press")
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle"):
            action.doAction(i)
            time.sleep(1.5)
            return
    sys.exit(f"a11y-tree: the button \"{name}\" offers no press action")


def form_of(root, title, timeout=15):
    """The work form whose title frame shows the given title: the title label's frame's parent."""
    label = find(root, lambda a: safe(a.getRole) == pyatspi.ROLE_LABEL and safe(lambda: a.name) == title, timeout)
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


def count(form_name, form, frame):
    controls = [(a, p) for a, p in walk(form) if is_interactive(a)]
    unnamed = [(a, p) for a, p in controls if not (safe(lambda: a.name) or "").strip()]
    focused = focused_objects(frame)
    print(f"{form_name}: {len(controls)} interactive, {len(unnamed)} unnamed, {len(focused)} focused")
    if DUMP:
        for _, path in unnamed:
            print(f"  unnamed: {path}")
        for path in focused:
            print(f"  focused: {path}")
    return len(unnamed) == 0 and len(focused) <= 1


def main():
    _, frame = find_app()
    passed = failed = 0
    totals = [0, 0]

    def check(name, title):
        nonlocal passed, failed
        form = form_of(frame, title)
        if form is None:
            print(f"{name}: form \"{title}\" not found")
            failed += 1
            return
        controls = [a for a, _ in walk(form) if is_interactive(a)]
        totals[0] += len(controls)
        totals[1] += sum(1 for a in controls if not (safe(lambda: a.name) or "").strip())
        plain = unicodedata.normalize("NFKD", name.lower()).encode("ascii", "ignore").decode()
        screenshot("a11y-" + "-".join(plain.split()))
        if count(name, form, frame):
            passed += 1
        else:
            failed += 1

    check("Apresentação", "Zenva - Apresentação")
    press(frame, "Organizar Arquivos")
    check("Gerenciador de arquivos", "Zenva - Gerenciador de arquivos")
    press(frame, "Apresentação")
    press(frame, "Organizar Imagens")
    check("Gerenciador de imagens", "Zenva - Gerenciador de imagens")
    press(frame, "Apresentação")
    press(frame, "Renomear arquivos")
    check("Renomeador de arquivos", "Zenva - Renomeador de arquivos")
    press(frame, "Apresentação")
    press(frame, "Painel de controle")
    for button, title in (("Alertas", "Zenva - Configuração do sistema de alertas"),
                          ("Conexão", "Zenva - Configuração de checagem de comunicação"),
                          ("SMTP Config", "Zenva - Configuração de feedback"),
                          ("Sobre", "Zenva - Sobre"),
                          ("Anotações", "Zenva - Anotações e ToDo List"),
                          ("Sugestões", "Zenva - Sugestões e afins...")):
        press(frame, button)
        check(button, title)
    # The users' pages of the left bar (a11y-check stores the password system "Básico"): the login page, and the
    # registration page that "Logar" without a name opens.
    press(frame, "Começe aqui")
    press(frame, "Login", roles=(pyatspi.ROLE_PAGE_TAB,))
    check("Login", "Zenva - Login")
    press(form_of(frame, "Zenva - Login") or frame, "Logar")
    check("Registro de usuário", "Zenva - Registro de Login")
    print(f"all forms: {totals[0]} interactive, {totals[1]} unnamed")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
