#!/usr/bin/python3
"""tarnx-cli run as a script or a CI job runs it: every command with its exit code and output,
and the files the output commands write (reports, workbooks, jobs) checked from outside with
poppler and xlrd. Run by ctest with TARNX_CLI, TARNX_DATA_DIR and TARNX_TEST_DATA_DIR set; by hand:

    TARNX_CLI=build/bin/tarnx-cli TARNX_DATA_DIR=data TARNX_TEST_DATA_DIR=tests/data \\
        /usr/bin/python3 tests/cli/cli_commands_test.py -v
"""

import json
import math
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import xlrd

CLI = os.environ.get("TARNX_CLI", "build/bin/tarnx-cli")
DATA = os.environ.get("TARNX_DATA_DIR", "data")
TEST_DATA = os.environ.get("TARNX_TEST_DATA_DIR", "tests/data")
GROUP_FILE = os.path.join(TEST_DATA, "compute", "group.tnx")  # "Lot 7": template 0, group 1
TESTS_FILE = os.path.join(TEST_DATA, "library", "tests.tnx")
RECORD_SIZE = 40534


def raw_time_offset(record_no, channel, shot):
    """Byte offset of a stored raw time (seconds, little-endian double) in a test file."""
    return (record_no - 1) * RECORD_SIZE + 14469 + 3208 * (channel - 1) + 8 * (shot - 1)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def test_file_of_groups(path, names):
    """A test file holding group 1 of "Lot 7" (8 shots) once under each name, in order."""
    group = read_bytes(GROUP_FILE)[RECORD_SIZE:2 * RECORD_SIZE]
    with open(path, "wb") as f:
        for name in names:
            rec = bytearray(group)
            rec[12] = len(name)  # TestName: a length byte and 30 characters
            rec[13:43] = name.encode("cp1252").ljust(30, b" ")
            f.write(rec)
    return path


class Cli(unittest.TestCase):
    """A scratch folder, and a program folder in it with the shipped logos and units file."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarnx-cli-")
        self.home = os.path.join(self.dir, "home")
        os.mkdir(self.home)
        for name in ("ClrLogo.bmp", "BWLogo.bmp", "tnxsysunits.ini", "tnxparam.ini"):
            shutil.copy(os.path.join(DATA, name), self.home)
        self.mounts = []

    def tearDown(self):
        for m in reversed(self.mounts):
            subprocess.run(["umount", m], check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_cli(self, *args, timeout=120):
        env = dict(os.environ, TARNX_HOME=self.home, LC_ALL="C", QT_QPA_PLATFORM="offscreen")
        p = subprocess.run([CLI, *args], capture_output=True, text=True, env=env,
                           timeout=timeout)
        return p.returncode, p.stdout, p.stderr

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def copy(self, source, name):
        shutil.copy(source, self.path(name))
        return self.path(name)

    def folder(self, name):
        os.makedirs(self.path(name), exist_ok=True)
        return self.path(name)

    def tmpfs(self, name, options):
        """A small file system of its own (a full disk, a read-only folder); skips without root."""
        target = self.folder(name)
        p = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", target],
                           capture_output=True, text=True)
        if p.returncode != 0:
            self.skipTest("mount is not permitted here (%s); run as root to test a full disk"
                          % p.stderr.strip())
        self.mounts.append(target)
        return target

    def pdf_text(self, path):
        return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                              text=True, check=True).stdout

    def entries(self, folder):
        return sorted(os.listdir(folder))

    def assertUsage(self, *args):
        code, out, err = self.run_cli(*args)
        self.assertEqual(code, 2, err)
        self.assertIn("Usage", err)


class EveryCommand(Cli):
    """One run of each command that --help lists, as a script would make it."""

    def test_help_lists_every_command_tested_here(self):
        code, out, _ = self.run_cli("--help")
        self.assertEqual(code, 0)
        listed = {line.split()[0] for line in out.splitlines()
                  if line.startswith("  ") and not line.startswith("   ")}
        tested = {name[len("test_"):].replace("_", "-") for name in dir(self)
                  if name.startswith("test_") and name != "test_help_lists_every_command_tested_here"}
        self.assertLessEqual(listed, tested, "a command without its test here")
        code, _, err = self.run_cli("no-such-command")
        self.assertEqual(code, 2)
        self.assertIn("unknown command", err)

    def test_list(self):
        code, out, err = self.run_cli("list", TESTS_FILE, "--json")
        self.assertEqual(code, 0, err)
        self.assertEqual([(r["TestName"], r["GroupNo"]) for r in json.loads(out)],
                         [("Range 3", 0), ("RANGE 3", 1), ("Test €", 4)])
        code, _, err = self.run_cli("list", self.path("missing.tnx"))
        self.assertEqual(code, 1)
        self.assertIn("missing.tnx", err)

    def test_show(self):
        code, out, err = self.run_cli("show", GROUP_FILE, "Lot 7", "1", "--json")
        self.assertEqual(code, 0, err)
        self.assertEqual(len(json.loads(out)["Shots"]), 8)
        code, _, err = self.run_cli("show", GROUP_FILE, "Lot 7", "9")
        self.assertEqual(code, 1)
        self.assertIn("no group 9", err)

    def test_next_group(self):
        code, out, err = self.run_cli("next-group", TESTS_FILE, "range 3")
        self.assertEqual((code, out), (0, "2\n"), err)
        self.assertUsage("next-group", TESTS_FILE)

    def test_delete(self):
        path = self.copy(TESTS_FILE, "t.tnx")
        code, _, err = self.run_cli("delete", path, "1")
        self.assertEqual(code, 0, err)
        code, out, _ = self.run_cli("list", path, "--json")
        self.assertEqual(sorted(r["TestName"] for r in json.loads(out)), ["RANGE 3", "Test €"])
        code, _, err = self.run_cli("delete", path, "9")
        self.assertEqual(code, 1)
        self.assertIn("nothing was deleted", err)

    def test_copy(self):
        to = self.path("copy.tnx")
        code, out, err = self.run_cli("copy", TESTS_FILE, to, "2", "4")
        self.assertEqual(code, 0, err)
        self.assertIn("2 of 2 test records copied", out)
        code, out, _ = self.run_cli("list", to, "--json")
        self.assertEqual([r["GroupNo"] for r in json.loads(out)], [1, 4])

    def test_rename(self):
        path = self.copy(TESTS_FILE, "t.tnx")
        code, out, err = self.run_cli("rename", path, "range 3", "Range 9", "--option", "3")
        self.assertEqual((code, out), (0, "Renaming completed\n"), err)
        code, out, _ = self.run_cli("next-group", path, "Range 9")
        self.assertEqual(out, "2\n")
        self.assertUsage("rename", path, "a", "b")

    def test_burst(self):
        code, out, err = self.run_cli("burst", "--link", "simulator", "--shots", "3", "--json",
                                      timeout=180)
        self.assertEqual(code, 0, err)
        burst = json.loads(out)
        self.assertEqual((burst["DeviceErrorText"], len(burst["Shots"])), ("OK", 3))

    def test_decode(self):
        capture = os.path.join(TEST_DATA, "device", "burst_10shots_silent_c")
        code, out, err = self.run_cli("decode", capture + ".dat", "--raw")
        self.assertEqual(code, 0, err)
        self.assertIn(read_bytes(capture + ".csv").decode(), out)
        code, _, _ = self.run_cli("decode", self.path("missing.dat"))
        self.assertNotEqual(code, 0)

    def test_units(self):
        code, out, err = self.run_cli("units", "--link", "simulator", "--json")
        self.assertEqual(code, 0, err)
        units = json.loads(out)["units"]
        self.assertTrue(units and all(u["port"] == "simulator" for u in units))
        code, _, err = self.run_cli("units", "--link")
        self.assertEqual(code, 2)

    def test_report(self):
        out_dir = self.folder("out")
        code, out, err = self.run_cli("report", GROUP_FILE, "Lot 7", "1", "--pdf",
                                      os.path.join(out_dir, "r.pdf"))
        self.assertEqual(code, 0, err)
        self.assertEqual(out, os.path.join(out_dir, "r.pdf") + " (2 pages)\n")
        self.assertIn("TARNEX SHOT DATA", self.pdf_text(os.path.join(out_dir, "r.pdf")))
        self.assertUsage("report", GROUP_FILE, "Lot 7", "1")

    def test_export(self):
        out_dir = self.folder("out")
        code, out, err = self.run_cli("export", GROUP_FILE, "Lot 7", "1", "--xls", out_dir)
        self.assertEqual(code, 0, err)
        book = xlrd.open_workbook(out.strip())
        self.assertEqual(book.sheet_names(),
                         ["Test Setup", "Test Data", "Test Summary", "Raw Time Data"])
        self.assertUsage("export", GROUP_FILE, "Lot 7", "1")
        # A folder that is not there is named, as the folder or as the file's folder.
        missing = os.path.join(out_dir, "missing")
        for target in (missing + "/", os.path.join(missing, "g.csv")):
            code, out, err = self.run_cli("export", GROUP_FILE, "Lot 7", "1", "--csv", target)
            self.assertEqual((code, out), (1, ""), err)
            self.assertIn("no such folder: " + missing, err)

    def test_job(self):
        pdf_dir, xls_dir = self.folder("pdf"), self.folder("xls")
        code, out, err = self.run_cli("job", GROUP_FILE, "Lot 7:1", "lot 7:1", "--pdf-dir",
                                      pdf_dir, "--xls-dir", xls_dir, "--summary")
        self.assertEqual(code, 0, err)
        # The second run of the same group replaces the first report and workbook.
        self.assertEqual(self.entries(pdf_dir), ["Lot_7 Group 1.pdf", "Multi-report Summary.pdf"])
        self.assertEqual(self.entries(xls_dir), ["Lot_7 Group 1.xls"])
        self.assertEqual(len(out.splitlines()), 5)
        self.assertUsage("job", GROUP_FILE)


class JobGroups(Cli):
    """A job finds each NAME:GROUP when it comes to it, so another station's delete meanwhile
    never puts another group in its place."""

    def test_a_group_the_file_no_longer_holds_is_named_and_the_others_go_out(self):
        path = test_file_of_groups(self.path("t.tnx"), ["X", "Y", "Z"])
        code, _, err = self.run_cli("delete", path, "1")  # Z moves into X's slot
        self.assertEqual(code, 0, err)
        out_dir = self.folder("out")
        code, out, err = self.run_cli("job", path, "X:1", "Y:1", "--pdf-dir", out_dir)
        self.assertEqual(code, 1)
        self.assertEqual(out, os.path.join(out_dir, "Y Group 1.pdf") + "\n")
        self.assertIn("tarnx-cli job: no group 1 of test 'X' in " + path, err)
        self.assertIn("nothing written for it", err)
        self.assertEqual(self.entries(out_dir), ["Y Group 1.pdf"])

    def test_a_delete_while_the_job_runs_never_gives_another_group(self):
        path = test_file_of_groups(self.path("t.tnx"), ["X", "Y", "Z"])
        out_dir = self.folder("out")
        env = dict(os.environ, TARNX_HOME=self.home, LC_ALL="C", QT_QPA_PLATFORM="offscreen")
        job = subprocess.Popen([CLI, "job", path, *["X:1"] * 40, "--pdf-dir", out_dir], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # The first report is out: the job is under way when the other station deletes X, and
        # a record number it had taken before would now name Z.
        deadline = time.monotonic() + 60
        while not os.path.exists(os.path.join(out_dir, "X Group 1.pdf")):
            self.assertIsNone(job.poll(), "the job ended before its first report")
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.02)
        code, _, err = self.run_cli("delete", path, "1")
        self.assertEqual(code, 0, err)
        out, err = job.communicate(timeout=300)
        self.assertEqual(self.entries(out_dir), ["X Group 1.pdf"])
        self.assertNotIn("Z", out)
        if job.returncode != 0:  # the delete came before the job's last group
            self.assertEqual(job.returncode, 1, err)
            self.assertIn("no group 1 of test 'X'", err)


class OutputFiles(Cli):
    """What report, export and job do to the files around their output."""

    def test_a_folder_means_into_it_under_the_reports_own_name(self):
        out_dir = self.folder("reports")
        for args, name in [(["Lot 7", "1"], "Lot_7 Group 1.pdf"),
                           (["Lot 7", "1", "--raw"], "Lot_7 Group 1 Raw.pdf"),
                           (["--summary", "Lot 7:1"], "Multi-report Summary.pdf")]:
            code, out, err = self.run_cli("report", GROUP_FILE, *args, "--pdf", out_dir)
            self.assertEqual(code, 0, err)
            self.assertTrue(out.startswith(os.path.join(out_dir, name)), out)
        code, out, err = self.run_cli("export", GROUP_FILE, "Lot 7", "1", "--xls", out_dir)
        self.assertEqual(out, os.path.join(out_dir, "Lot_7 Group 1.xls") + "\n", err)
        self.assertEqual(len(self.entries(out_dir)), 4)
        self.assertEqual(self.entries(self.dir), ["home", "reports"])  # nothing beside it

    def test_the_input_a_record_file_or_the_settings_are_never_replaced(self):
        victim = self.copy(GROUP_FILE, "victim.tnx")
        os.link(victim, self.path("hard.pdf"))
        os.symlink(victim, self.path("soft.xls"))
        records = self.copy(TESTS_FILE, "other.tnx")
        settings = os.path.join(self.home, "tnxparam.ini")
        kept = {p: read_bytes(p) for p in (victim, records, settings)}
        for command, option, target in [
                ("report", "--pdf", victim), ("report", "--pdf", self.path("hard.pdf")),
                ("report", "--pdf", records), ("report", "--pdf", settings),
                ("export", "--xls", victim), ("export", "--xls", self.path("soft.xls")),
                ("export", "--xls", settings)]:
            code, out, err = self.run_cli(command, victim, "Lot 7", "1", option, target)
            self.assertEqual(code, 1, (command, target, out))
            self.assertIn("never replaced", err)
            self.assertIn(target, err)
        for p, content in kept.items():
            self.assertEqual(read_bytes(p), content, p)
        self.assertTrue(os.path.islink(self.path("soft.xls")))

    def test_special_files_are_never_removed(self):
        fifo = self.path("fifo.pdf")
        os.mkfifo(fifo)
        for command, option in [("report", "--pdf"), ("export", "--xls")]:
            code, _, err = self.run_cli(command, GROUP_FILE, "Lot 7", "1", option, fifo)
            self.assertEqual(code, 1, err)
            self.assertIn("not a regular file", err)
            self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assertEqual(self.entries(self.dir), ["fifo.pdf", "home"])

    def test_a_full_disk_leaves_the_old_file_and_reports_the_error(self):
        disk = self.tmpfs("disk", "size=64k")
        report = os.path.join(disk, "r.pdf")
        with open(report, "w") as f:
            f.write("the earlier report")
        # Room for a few kilobytes: the outputs begin to be written and then meet the full disk.
        free = os.statvfs(disk)
        with open(os.path.join(disk, "filler"), "wb") as f:
            f.write(b"\0" * (free.f_bavail * free.f_frsize - 4096))
        code, out, err = self.run_cli("report", GROUP_FILE, "Lot 7", "1", "--pdf", report)
        self.assertEqual((code, out), (1, ""))
        self.assertIn("could not be saved as " + report, err)
        self.assertIn("No space left on device", err)
        code, out, err = self.run_cli("job", GROUP_FILE, "Lot 7:1", "--pdf-dir", disk,
                                      "--xls-dir", disk)
        self.assertEqual((code, out), (1, ""), err)
        self.assertIn("No space left on device", err)
        self.assertEqual(self.entries(disk), ["filler", "r.pdf"])
        self.assertEqual(read_bytes(report), b"the earlier report")

    def test_a_read_only_folder_names_the_requested_file(self):
        folder = self.tmpfs("ro", "size=64k")
        report = os.path.join(folder, "r.pdf")
        with open(report, "w") as f:
            f.write("the earlier report")
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
        code, _, err = self.run_cli("report", GROUP_FILE, "Lot 7", "1", "--pdf", report)
        self.assertEqual(code, 1)
        self.assertIn("could not be saved as " + report + ":\nRead-only file system", err)
        self.assertNotIn("r_1.pdf", err)

    def test_a_group_without_shots_touches_no_file_and_fails(self):
        out_dir = self.folder("out")
        earlier = os.path.join(out_dir, "Lot_7 Group 0 Raw.pdf")
        with open(earlier, "w") as f:
            f.write("the earlier report")
        code, _, err = self.run_cli("report", GROUP_FILE, "Lot 7", "0", "--raw", "--pdf", out_dir)
        self.assertEqual(code, 1)
        self.assertIn("has no shots; no report written", err)
        code, out, err = self.run_cli("job", GROUP_FILE, "Lot 7:0", "--raw", "--pdf-dir", out_dir)
        self.assertEqual((code, out), (1, ""))
        self.assertIn("Lot 7 |0 has no shots; nothing written", err)
        code, _, err = self.run_cli("export", GROUP_FILE, "Lot 7", "0", "--xls", out_dir)
        self.assertEqual(code, 1)
        self.assertIn("no workbook written", err)
        self.assertEqual(self.entries(out_dir), ["Lot_7 Group 0 Raw.pdf"])
        self.assertEqual(read_bytes(earlier), b"the earlier report")

    def test_temporary_files_of_a_killed_run_go_at_the_next_run(self):
        out_dir = self.folder("out")
        for name in (".tarnx-xls-0badf00d.tmp", ".tarnx-pdf-0000beef.tmp"):
            with open(os.path.join(out_dir, name), "w") as f:
                f.write("half a file")
        with open(os.path.join(out_dir, "notes.tmp"), "w") as f:
            f.write("not ours")
        code, _, err = self.run_cli("job", GROUP_FILE, "Lot 7:1", "--pdf-dir", out_dir,
                                    "--xls-dir", out_dir)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.entries(out_dir),
                         ["Lot_7 Group 1.pdf", "Lot_7 Group 1.xls", "notes.tmp"])

    def test_a_killed_job_leaves_the_old_file_or_a_complete_new_one(self):
        out_dir = self.folder("out")
        report = os.path.join(out_dir, "Lot_7 Group 1.pdf")
        with open(report, "w") as f:
            f.write("the earlier report")
        env = dict(os.environ, TARNX_HOME=self.home, LC_ALL="C", QT_QPA_PLATFORM="offscreen")
        job = subprocess.Popen([CLI, "job", GROUP_FILE, *["Lot 7:1"] * 30, "--pdf-dir", out_dir,
                                "--xls-dir", out_dir], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        time.sleep(0.7)
        job.kill()
        job.wait()
        content = read_bytes(report)
        if content != b"the earlier report":
            self.assertTrue(content.startswith(b"%PDF") and content.rstrip().endswith(b"%%EOF"))
        # Whatever the kill left behind of the program's own goes at the next run.
        code, _, err = self.run_cli("job", GROUP_FILE, "Lot 7:1", "--pdf-dir", out_dir,
                                    "--xls-dir", out_dir)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.entries(out_dir), ["Lot_7 Group 1.pdf", "Lot_7 Group 1.xls"])

    def test_a_nan_raw_time_is_written_as_dashes(self):
        damaged = self.copy(GROUP_FILE, "damaged.tnx")
        with open(damaged, "r+b") as f:
            for channel, value in [(3, math.nan), (4, math.inf)]:
                f.seek(raw_time_offset(2, channel, 1))
                f.write(struct.pack("<d", value))
        code, out, err = self.run_cli("export", damaged, "Lot 7", "1", "--xls", self.dir)
        self.assertEqual(code, 0, err)
        raw = xlrd.open_workbook(out.strip()).sheet_by_name("Raw Time Data")
        self.assertEqual(raw.cell_value(2, 3), "----")
        self.assertEqual(raw.cell_value(2, 4), "----")
        self.assertIsInstance(raw.cell_value(2, 1), float)

    def test_a_missing_settings_file_is_named(self):
        settings = os.path.join(self.home, "tnxparam.ini")
        os.remove(settings)
        for args in [("export", GROUP_FILE, "Lot 7", "1", "--xls", self.dir),
                     ("units", "--link", "simulator"),
                     ("burst", "--link", "simulator", "--shots", "2")]:
            code, _, err = self.run_cli(*args, timeout=180)
            self.assertEqual(code, 0, (args, err))
            self.assertIn("no settings file " + settings + "; the program's defaults are used",
                          err, args)


if __name__ == "__main__":
    unittest.main()
