#!/usr/bin/env bash
# Builds the libraries and the qv host, then shows the main job: qv collect
# brings the survey responses home from a local FTP server that this script
# starts with sample responses. Then the demo script exercises every class.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
qv_ensure_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build build

demo=$(mktemp -d /tmp/qv-demo.XXXXXX)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$demo"
}
trap cleanup EXIT
# The demo writes settings and a log: into a scratch registry and data
# folder, unless you name your own.
export QV_REGISTRY_DIR=${QV_REGISTRY_DIR:-$demo/registry}
export XDG_DATA_HOME=${XDG_DATA_HOME:-$demo/data}
mkdir -p "$demo/server/responses" "$QV_REGISTRY_DIR"
for n in 1 2 3; do
  printf 'RESPONDENT=%d\r\nQ1=Yes\r\nQ2=%d\r\n' "$n" $((n * 2)) > "$demo/server/responses/resp$n.wsr"
done
echo "not a response" > "$demo/server/responses/readme.txt"
/usr/bin/python3 tests/fixtures/ftp_server.py --root "$demo/server" --user demo \
  --password demo-pass --port-file "$demo/port" > "$demo/ftp.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$demo/port" ] && break; sleep 0.1; done
port=$(cat "$demo/port")

echo "== qv collect: the responses on a local FTP server (127.0.0.1 port $port)"
echo "   on the server: $(ls "$demo/server/responses" | tr '\n' ' ')"
QV_PASSWORD=demo-pass build/bin/qv collect --protocol FTP --server 127.0.0.1 --port "$port" \
  --user demo --directory responses --passive --folder "$demo/collected"
echo "   collected:     $(ls "$demo/collected" | tr '\n' ' ')"
echo "   left behind:   $(ls "$demo/server/responses" | tr '\n' ' ')"
echo "   first one:     $(tr -d '\r' < "$demo/collected/RESP1.WSR" | tr '\n' ' ')"

# The survey's report, written through qvofcmed.WordReport; it stays in
# build/demo-report (its qvofcmed.log too, when anything fails).
report_dir=$PWD/build/demo-report
mkdir -p "$report_dir"
rm -f "$report_dir/qvofcmed.log"
echo "== the survey report: examples/survey_report.lua on examples/sample-survey.xml"
(cd "$report_dir" && "$OLDPWD/build/bin/qv" run "$OLDPWD/examples/survey_report.lua" \
  "$OLDPWD/examples/sample-survey.xml" "$report_dir/survey-report.docx" \
  "$(ls "$demo/collected" | wc -l)") > /dev/null
echo "   report:        $report_dir/survey-report.docx"
if command -v soffice > /dev/null; then
  if HOME=$demo soffice -env:UserInstallation="file://$demo/lo-profile" --headless --norestore \
      --convert-to pdf --outdir "$report_dir" "$report_dir/survey-report.docx" > /dev/null 2>&1; then
    echo "   as PDF:        $report_dir/survey-report.pdf"
  else
    echo "   (LibreOffice could not convert it to PDF)"
  fi
fi

build/bin/qv run examples/demo.lua "$@"

# The collected responses as an SPSS system file: each .WSR file is one
# respondent's KEY=VALUE lines; qv sav writes them through qvspsmed.qvSPSS.
echo "== qv sav: the collected responses as an SPSS system file"
{
  echo "respondent,q1,q2"
  for f in "$demo"/collected/*.WSR; do
    tr -d '\r' < "$f" | awk -F= '{v[$1]=$2} END {printf "%s,%s,%s\n", v["RESPONDENT"], v["Q1"], v["Q2"]}'
  done
} > "$demo/responses.csv"
cat > "$demo/responses.json" <<'JSON'
{
  "variables": {
    "respondent": {"label": "Respondent number", "format": "F3.0"},
    "q1": {"label": "Would you recommend us?"},
    "q2": {"label": "Visits per month", "format": "F2.0", "values": {"2": "Rarely", "6": "Often"}}
  }
}
JSON
build/bin/qv sav "$demo/responses.csv" "$demo/responses.sav" --dictionary "$demo/responses.json" \
  --id "Demo survey responses" --quiet
if command -v pspp >/dev/null; then
  printf "GET FILE='%s'.\nDISPLAY DICTIONARY.\nLIST.\n" "$demo/responses.sav" > "$demo/show.sps"
  pspp "$demo/show.sps"
else
  echo "   (install pspp to see the file as PSPP shows it)"
fi
