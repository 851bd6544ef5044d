#!/usr/bin/env python3
"""Code size and compile time of the generated containers against Free Pascal's generics.

For each container template, one program uses the container for 20 item types through units
that tarvick-cli generates, and a second program does the same through Generics.Collections
(the container's peer). Both are compiled from scratch with fpc -O2 -Mdelphi; the table gives,
as ratios generated / generic, the linked program's size (stripped), the size of the object code
that compiling wrote, and the compile time (the best of --runs builds). Goal: each ratio at most
1.0. A template that is not in templates/ is left out of the table.

Usage: bench/container_size.py --cli TARVICK_CLI [--fpc FPC] [--runs N] [--check]
With --check, a ratio above its goal makes the exit status 1.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

TYPES = 20
ROOT = pathlib.Path(__file__).resolve().parent.parent

# Every container: the template, its class macro, the macros of a unit for item type {T} (class
# {C}), the tarvick-cli options, the peer's type (generic side), and the same operations once
# through each. In the bodies, {C} is the class, {T} the item type, {N} the type's number, V an
# item, K an Integer and Total an Int64 that the program prints, so that nothing is optimised
# away.
LIST_PEER = "TList<{T}>"
CONTAINERS = [
    {
        "name": "typed_list",
        "template": "typed_list.tpl",
        "macros": {"LISTCLASSNAME": "{C}", "DATATYPE": "{T}"},
        "options": ["--use-pointers"],
        "peer": LIST_PEER,
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.Add( V ); V.Key := 1; L.Insert( 0, V ); V.Key := 2; L.Add( V );
  L.Sort( CompareItem{N} );
  K := L.BinarySearch( V, CompareItem{N} ) + L.LinearSearch( V, CompareItem{N} );
  V := L[ 0 ]; L[ 1 ] := V; L.Delete( 0 );
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TList<{T}>.Create( TComparer<{T}>.Construct( GenericCompareItem{N} ) );
  V.Key := 3; L.Add( V ); V.Key := 1; L.Insert( 0, V ); V.Key := 2; L.Add( V );
  L.Sort;
  If L.BinarySearch( V, G ) Then K := G Else K := -1;
  K := K + L.IndexOf( V );
  V := L[ 0 ]; L[ 1 ] := V; L.Delete( 0 );
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
    },
    {
        "name": "sorted_list",
        "template": "sorted_list.tpl",
        "macros": {"LISTCLASSNAME": "{C}", "DATATYPE": "{T}",
                   "COMPARE": "Ord(A.Key > B.Key) - Ord(A.Key < B.Key)",
                   "DUPLICATES": "dupAccept"},
        "options": [],
        "peer": LIST_PEER,
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.Add( V ); V.Key := 1; L.Add( V ); V.Key := 2; L.Add( V );
  If Not L.Find( V, K ) Then K := -1;
  K := K + L.IndexOf( V );
  V := L[ 0 ]; L.Delete( 0 );
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TList<{T}>.Create( TComparer<{T}>.Construct( GenericCompareItem{N} ) );
  V.Key := 3; L.Add( V ); V.Key := 1; L.Add( V ); V.Key := 2; L.Add( V );
  L.Sort;
  If L.BinarySearch( V, G ) Then K := G Else K := -1;
  K := K + L.IndexOf( V );
  V := L[ 0 ]; L.Delete( 0 );
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
    },
    {
        "name": "hash_map",
        "template": "hash_map.tpl",
        "macros": {"MAPCLASSNAME": "{C}", "KEYTYPE": "Integer", "VALUETYPE": "{T}",
                   "HASH": "Cardinal(A)", "EQUALS": "A = B"},
        "options": [],
        "peer": "TDictionary<Integer, {T}>",
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.Add( 3, V ); L.AddOrSetValue( 1, V ); L.AddOrSetValue( 2, V );
  If L.TryGetValue( 1, V ) Then K := 1 Else K := 0;
  If L.ContainsKey( 2 ) Then K := K + 1;
  L.Remove( 3 );
  For I := 0 To L.Count - 1 Do K := K + L.Keys[ I ] + L.Values[ I ].Key;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TDictionary<Integer, {T}>.Create;
  V.Key := 3; L.Add( 3, V ); L.AddOrSetValue( 1, V ); L.AddOrSetValue( 2, V );
  If L.TryGetValue( 1, V ) Then K := 1 Else K := 0;
  If L.ContainsKey( 2 ) Then K := K + 1;
  L.Remove( 3 );
  For P In L Do K := K + P.Key + P.Value.Key;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic_vars": "P: TPair<Integer, {T}>;",
    },
    {
        "name": "hash_set",
        "template": "hash_set.tpl",
        "macros": {"SETCLASSNAME": "{C}", "DATATYPE": "{T}",
                   "HASH": "Cardinal(A.Key)", "EQUALS": "A.Key = B.Key"},
        "options": [],
        "peer": "THashSet<{T}>",
        "generated": """
  L := {C}.Create; S := {C}.Create;
  V.Key := 3; L.Add( V ); V.Key := 1; L.Add( V ); S.Add( V );
  If L.Contains( V ) Then K := 1 Else K := 0;
  L.Remove( V ); L.UnionWith( S ); L.ExceptWith( S );
  Total := Total + L.Count + K + V.Key;
  S.Free; L.Free;""",
        "generic": """
  L := THashSet<{T}>.Create; S := THashSet<{T}>.Create;
  V.Key := 3; L.Add( V ); V.Key := 1; L.Add( V ); S.Add( V );
  If L.Contains( V ) Then K := 1 Else K := 0;
  L.Remove( V ); L.UnionWith( S ); L.ExceptWith( S );
  Total := Total + L.Count + K + V.Key;
  S.Free; L.Free;""",
        "generated_vars": "S: {C};",
        "generic_vars": "S: THashSet<{T}>;",
    },
    {
        "name": "stack",
        "template": "stack.tpl",
        "macros": {"STACKCLASSNAME": "{C}", "DATATYPE": "{T}"},
        "options": [],
        "peer": "TStack<{T}>",
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.Push( V ); V.Key := 1; L.Push( V );
  K := L.Peek.Key; V := L.Pop;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TStack<{T}>.Create;
  V.Key := 3; L.Push( V ); V.Key := 1; L.Push( V );
  K := L.Peek.Key; V := L.Pop;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
    },
    {
        "name": "queue",
        "template": "queue.tpl",
        "macros": {"QUEUECLASSNAME": "{C}", "DATATYPE": "{T}"},
        "options": [],
        "peer": "TQueue<{T}>",
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.Enqueue( V ); V.Key := 1; L.Enqueue( V );
  K := L.Peek.Key; V := L.Dequeue;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TQueue<{T}>.Create;
  V.Key := 3; L.Enqueue( V ); V.Key := 1; L.Enqueue( V );
  K := L.Peek.Key; V := L.Dequeue;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
    },
    {
        "name": "deque",
        "template": "deque.tpl",
        "macros": {"DEQUECLASSNAME": "{C}", "DATATYPE": "{T}"},
        "options": [],
        "peer": LIST_PEER,
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.PushBack( V ); V.Key := 1; L.PushFront( V ); L.Insert( 1, V );
  K := L.PeekFront.Key + L.PeekBack.Key; V := L[ 1 ]; L[ 0 ] := V;
  V := L.PopFront; V := L.PopBack; L.Delete( 0 );
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TList<{T}>.Create;
  V.Key := 3; L.Add( V ); V.Key := 1; L.Insert( 0, V ); L.Insert( 1, V );
  K := L.First.Key + L.Last.Key; V := L[ 1 ]; L[ 0 ] := V;
  V := L[ 0 ]; L.Delete( 0 ); V := L[ L.Count - 1 ]; L.Delete( L.Count - 1 ); L.Delete( 0 );
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
    },
    {
        "name": "priority_queue",
        "template": "priority_queue.tpl",
        "macros": {"PQCLASSNAME": "{C}", "DATATYPE": "{T}",
                   "COMPARE": "Ord(A.Key > B.Key) - Ord(A.Key < B.Key)", "ORDER": "smallest"},
        "options": [],
        "peer": LIST_PEER,
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.Push( V ); V.Key := 1; L.Push( V ); V.Key := 2; L.Push( V );
  K := L.Peek.Key; V := L.Pop;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TList<{T}>.Create( TComparer<{T}>.Construct( GenericCompareItem{N} ) );
  V.Key := 3; L.Add( V ); V.Key := 1; L.Add( V ); V.Key := 2; L.Add( V );
  L.Sort;
  K := L[ 0 ].Key; V := L[ 0 ]; L.Delete( 0 );
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
    },
    {
        "name": "sorted_map",
        "template": "sorted_map.tpl",
        "macros": {"MAPCLASSNAME": "{C}", "KEYTYPE": "Integer", "VALUETYPE": "{T}",
                   "COMPARE": "Ord(A > B) - Ord(A < B)"},
        "options": [],
        "peer": "TAVLTreeMap<Integer, {T}>",
        "generated": """
  L := {C}.Create;
  V.Key := 3; L.Add( 3, V ); L.Add( 1, V ); L.Add( 2, V );
  If L.TryGetValue( 1, V ) Then K := 1 Else K := 0;
  If L.ContainsKey( 2 ) Then K := K + 1;
  L.Remove( 3 );
  For I := 0 To L.Count - 1 Do K := K + L.Keys[ I ] + L.Values[ I ].Key;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic": """
  L := TAVLTreeMap<Integer, {T}>.Create;
  V.Key := 3; L.Add( 3, V ); L.Add( 1, V ); L.Add( 2, V );
  N := L.Find( 1 );
  If N <> Nil Then Begin V := N^.Value; K := 1; End Else K := 0;
  If L.ContainsKey( 2 ) Then K := K + 1;
  L.Remove( 3 );
  For P In L Do K := K + P.Key + P.Value.Key;
  Total := Total + L.Count + K + V.Key;
  L.Free;""",
        "generic_vars": "P: TAVLTreeMap<Integer, {T}>.TTreePair; N: TAVLTreeMap<Integer, {T}>.PNode;",
    },
]


def item_unit():
    """The unit of the 20 item types, of different sizes, each with a compare function."""
    lines = ["Unit SizeItems;", "Interface", "", "Type"]
    for n in range(1, TYPES + 1):
        lines.append(f"  TSizeItem{n:02} = Record Key: Integer; Payload: Array[ 0 .. {n} ] Of Word; End;")
    lines.append("")
    for n in range(1, TYPES + 1):
        lines.append(f"Function CompareItem{n:02}( Const A, B: TSizeItem{n:02} ): Integer;")
        # The generics' comparers take their items by constref.
        lines.append(f"Function GenericCompareItem{n:02}( Constref A, B: TSizeItem{n:02} ): Integer;")
    lines += ["", "Implementation", ""]
    for n in range(1, TYPES + 1):
        for name, kind in (("CompareItem", "Const"), ("GenericCompareItem", "Constref")):
            lines += [f"Function {name}{n:02}( {kind} A, B: TSizeItem{n:02} ): Integer;",
                      "  Begin", "    Result := Ord( A.Key > B.Key ) - Ord( A.Key < B.Key );", "  End;", ""]
    lines.append("End.")
    return "\n".join(lines) + "\n"


def fill(text, container, n):
    return (text.replace("{C}", f"TSize{n:02}")
                .replace("{T}", f"TSizeItem{n:02}")
                .replace("{N}", f"{n:02}"))


def manifest(container, units):
    lines = ["[defaults]", f"template = \"{ROOT / 'templates' / container['template']}\"",
             f"output = \"{units}\"",
             "USESCLAUSE = , SizeItems", "allow-undefined = true"]
    options = [o.removeprefix("--") for o in container["options"]]
    if options:
        lines.append("options = " + ", ".join(options))
    for n in range(1, TYPES + 1):
        lines.append(f"[SizeUnit{n:02}]")
        for macro, value in container["macros"].items():
            lines.append(f"{macro} = {fill(value, container, n)}")
    return "\n".join(lines) + "\n"


def program(container, side):
    body = container[side]
    uses = ["SysUtils", "SizeItems"]
    if side == "generated":
        uses += [f"SizeUnit{n:02}" for n in range(1, TYPES + 1)]
    else:
        uses += ["Generics.Defaults", "Generics.Collections"]
    lines = [f"Program {side.capitalize()}Size;", "{$mode delphi}", "Uses " + ", ".join(uses) + ";", "",
             "Var Total: Int64 = 0;", ""]
    for n in range(1, TYPES + 1):
        kind = f"TSize{n:02}" if side == "generated" else fill(container["peer"], container, n)
        extra = fill(container.get(f"{side}_vars", ""), container, n)
        lines += [f"Procedure Use{n:02};",
                  f"Var L: {kind}; V: TSizeItem{n:02}; I, K: Integer; G: SizeInt; {extra}",
                  "Begin",
                  "  FillChar( V, SizeOf( V ), 0 );",
                  fill(body, container, n).strip("\n"),
                  "End;", ""]
    lines.append("Begin")
    lines += [f"  Use{n:02};" for n in range(1, TYPES + 1)]
    lines += ["  WriteLn( Total );", "End."]
    return "\n".join(lines) + "\n"


def build(fpc, work, side, units_dir, runs):
    """Compiles WORK/side.pas from scratch RUNS times; returns (seconds, program bytes, object bytes)."""
    best = None
    for _ in range(runs):
        out = work / f"{side}-out"
        shutil.rmtree(out, ignore_errors=True)
        out.mkdir()
        command = [fpc, "-O2", "-Mdelphi", f"-Fu{work}", f"-Fu{units_dir}", f"-Fu{ROOT / 'pascal'}",
                   f"-FU{out}", f"-FE{out}", f"-o{out / side}", str(work / f"{side}.pas")]
        started = time.perf_counter()
        done = subprocess.run(command, capture_output=True, text=True)
        seconds = time.perf_counter() - started
        if done.returncode != 0:
            sys.stderr.write(done.stdout + done.stderr)
            raise SystemExit(f"container_size.py: {side} program of {work.name} does not compile")
        best = seconds if best is None else min(best, seconds)
    stripped = work / f"{side}-stripped"
    shutil.copyfile(out / side, stripped)
    subprocess.run(["strip", "-s", str(stripped)], check=True)
    objects = sum(p.stat().st_size for p in out.glob("*.o"))
    run = subprocess.run([str(out / side)], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"container_size.py: the {side} program of {work.name} failed: {run.stdout}{run.stderr}")
    return best, stripped.stat().st_size, objects, run.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--fpc", default=os.environ.get("FPC", "fpc"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    rows = []
    with tempfile.TemporaryDirectory() as temp:
        temp = pathlib.Path(temp)
        for container in CONTAINERS:
            if not (ROOT / "templates" / container["template"]).exists():
                continue
            work = temp / container["name"]
            units = work / "units"
            units.mkdir(parents=True)
            (work / "SizeItems.pas").write_text(item_unit())
            (work / "manifest.ini").write_text(manifest(container, units))
            generated = subprocess.run([args.cli, "--manifest", str(work / "manifest.ini")],
                                       capture_output=True, text=True)
            if generated.returncode != 0:
                raise SystemExit(f"container_size.py: tarvick-cli failed for {container['name']}:\n"
                                 f"{generated.stdout}{generated.stderr}")
            for side in ("generated", "generic"):
                (work / f"{side}.pas").write_text(program(container, side))
            gen = build(args.fpc, work, "generated", units, args.runs)
            peer = build(args.fpc, work, "generic", units, args.runs)
            if gen[3] != peer[3]:
                raise SystemExit(f"container_size.py: {container['name']}: the programs disagree "
                                 f"({gen[3]} against {peer[3]})")
            rows.append((container["name"], gen, peer))

    if not rows:
        raise SystemExit("container_size.py: no container template found")
    print(f"{'':<15}" + "".join(f"  {title:<33}" for title in
                                ("program KiB (stripped)", "object code KiB", "compile seconds")).rstrip())
    print((f"{'container':<15}" + f"  {'generated   generic  ratio':<33}" * 3).rstrip())
    missed = 0
    for name, gen, peer in rows:
        line = f"{name:<15}"
        for index, scale, form in ((1, 1024, "{:9.0f}"), (2, 1024, "{:9.0f}"), (0, 1, "{:9.2f}")):
            g, p = gen[index] / scale, peer[index] / scale
            ratio = g / p if p else 0.0
            flag = "MISSED" if ratio > 1.0 else ""
            missed += bool(flag)
            line += f"  {form.format(g)} {form.format(p)} {ratio:6.2f} {flag:<6}"
        print(line.rstrip())
    print(f"({TYPES} item types each; goal: every ratio at most 1.0)")
    if missed:
        print(f"{missed} figures above their goal")
        if args.check:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
