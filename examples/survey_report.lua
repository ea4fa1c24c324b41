-- The survey report of the main job: a survey document read with
-- qvxmlmed.qvxmlsurvey, written into a Word document through
-- qvofcmed.WordReport, late bound as the survey application calls it.
--   qv run examples/survey_report.lua [SURVEY.xml] [REPORT.docx] [RESPONSES]
-- RESPONSES is the number of responses collected (shown in the summary).
-- A failure inside the report is logged to qvofcmed.log in the current
-- directory, as the report library does; the script says so at the end.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local survey_file = arg[1] or here .. "sample-survey.xml"
local out = arg[2] or (os.getenv("TMPDIR") or "/tmp") .. "/survey-report.docx"
local chart = here .. "survey-chart.png"

-- What the log holds already: only lines this run adds count.
local function log_size()
  local f = io.open("qvofcmed.log", "rb")
  if not f then return 0 end
  local size = f:seek("end")
  f:close()
  return size
end
local log_before = log_size()

local survey = CreateObject("qvxmlmed.qvxmlsurvey")
if survey:Load(survey_file) ~= 1 then error("cannot read the survey " .. survey_file) end
local function value(path) return survey:SelectSingleNodeTypedValue(path) end
local responses = arg[3] or value("//survey/respondents")

local report = CreateObject("qvofcmed.WordReport")
if not report.Connected then
  io.stderr:write("Word.Application could not be started; the report logs to qvofcmed.log\n")
end
report:AddDoc()
report:QVAddTitle(survey:Name())

-- About the survey: the introduction and the chart of one question.
report:QVHeading1("About this survey")
report:QVNormal(value("//survey/introduction"))
report:QVBold(("Responses collected: %s"):format(responses))
report:QVBoldUnderlined("Satisfaction with the advice given")
report:QVAddPicture(chart)
report:QVPageBreak()

-- The questionnaire: each section in a box, each question shaded, each
-- response with its box ("box" questions draw one, the others type one)
-- and its branch in bold.
report:QVHeading1("The questionnaire")
local scored = {}
local sections = survey:SelectElements("section")
for s = 1, sections do
  local section = ("(//section)[%d]"):format(s)
  if s > 1 then report:QVPageBreak1() end
  report:QVHeading2(("Part %d"):format(s))
  report:QVSection(survey:SelectElementTypedValue(s, "@title"))
  report:QVNormal(value(section .. "/description"))
  local q = 1
  while true do
    local question = ("%s/question[%d]"):format(section, q)
    local text = value(question .. "/text")
    if text == "" then break end
    local id = value(question .. "/@id")
    report:QVQuestion(("%s. %s"):format(id, text))
    local boxed = value(question .. "/@style") == "box"
    local r = 1
    while true do
      local response = ("%s/response[%d]"):format(question, r)
      local answer = value(response)
      if answer == "" then break end
      local branch = value(response .. "/@branch")
      if branch ~= "" then branch = (" (%s)"):format(branch) end
      if boxed then report:QVList2A(answer, branch) else report:QVList2B(answer, branch) end
      r = r + 1
    end
    if value(question .. "/@comments") == "yes" then
      report:QVCommentsHeader1(id)
      report:QVTypeParagraph(2)
    end
    local preferred = value(question .. "/preferred")
    if preferred ~= "" then
      scored[#scored + 1] = {id = id, text = text, preferred = preferred,
                             weight = value(question .. "/preferred/@weight")}
    end
    q = q + 1
  end
end

-- Scoring: the preferred response of each scored question.
report:QVPageBreak()
report:QVHeading1("Scoring")
report:QVNormal("Each question below has a preferred response; a respondent who gives it scores the weight shown.")
for _, item in ipairs(scored) do
  report:QVHeading5(("Scoring for %s"):format(item.id))   -- not listed in the contents
  report:QVNormal(item.text)
  report:QVBold(("Weight: %s points"):format(item.weight))
  report:QVScoringResponseHeader()
  report:QVList2(item.preferred)
  report:QVTypeParagraph(1)
end
report:QVHeading1("Notes")
report:QVCommentsHeader()
report:QVTypeParagraph(3)

-- The frame: contents, header with date and page number, footer.
report:QVAddTOC()
report:QVAddHeader()
report:QVAddFooter("Quorvel survey report: " .. survey:Name())
report:SaveAs(out)
report:ResetOptions()
report:Quit()

local problems = ""
if log_size() > log_before then
  local log = assert(io.open("qvofcmed.log", "rb"))
  log:seek("set", log_before)
  problems = log:read("a")
  log:close()
end
print(("report: %s"):format(out))
if problems ~= "" then
  io.stderr:write("the report logged problems in qvofcmed.log:\n" .. problems)
  os.exit(1)
end
