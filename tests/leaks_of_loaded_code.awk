# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a LeakSanitizer report and prints the leaks whose allocating code was still loaded when
# the report was made: every leak of the program and of the libraries it keeps. Left out are the
# leaks allocated by a module that was unloaded before exit, which the report can only show as
# "(<unknown module>)" and no suppression can name: the program's own code is never unloaded.
#   awk -f tests/leaks_of_loaded_code.awk REPORT
function flush() {
  if (block != "" && !unloaded) printf "%s", block
  block = ""
  unloaded = 0
}
/^(Direct|Indirect) leak of / { flush(); block = $0 "\n"; next }
/^$/ || /^SUMMARY:/ { flush(); next }
block != "" {
  block = block $0 "\n"
  if ($1 == "#1" && $0 ~ /\(<unknown module>\)$/) unloaded = 1
}
END { flush() }
