# Sourced by the other tools: makes sure the Debian packages of
# tools/packages.txt are installed. As root it installs the missing ones
# with apt-get; otherwise it names them and stops.
qv_ensure_packages() {
  local list="$(dirname "${BASH_SOURCE[0]}")/packages.txt"
  local wanted missing=()
  wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")
  for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The locales the tests use: German names of days and months, and the paper
# sizes of the United States (Letter) and Britain (A4).
qv_ensure_test_locale() {
  local name missing=0
  for name in de_DE en_US en_GB; do
    if ! locale -a 2>/dev/null | grep -qi "^${name}.utf8$"; then missing=1; fi
  done
  if [ "$(id -u)" -eq 0 ] && [ "$missing" -eq 1 ]; then
    for name in de_DE en_US en_GB; do
      sed -i "s/^# *${name}.UTF-8 UTF-8/${name}.UTF-8 UTF-8/" /etc/locale.gen
    done
    locale-gen >/dev/null
  fi
}
